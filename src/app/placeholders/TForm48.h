#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm48 : public ui::Form {
public:
    explicit TForm48(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form48"), parent)
    {
        setCaption(QStringLiteral("Резерв ТМЦ (48)"));
    }
};

inline TForm48* Form48 = nullptr;
