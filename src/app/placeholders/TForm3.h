#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm3 : public ui::Form {
public:
    explicit TForm3(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form3"), parent)
    {
        setCaption(QStringLiteral("ТМЦ (3)"));
    }
};

inline TForm3* Form3 = nullptr;
