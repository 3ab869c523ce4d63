#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm59 : public ui::Form {
public:
    explicit TForm59(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form59"), parent)
    {
        setCaption(QStringLiteral("Потребность ТМЦ (59)"));
    }
};

inline TForm59* Form59 = nullptr;
