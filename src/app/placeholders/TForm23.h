#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm23 : public ui::Form {
public:
    explicit TForm23(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form23"), parent)
    {
        setCaption(QStringLiteral("Авторизация"));
    }
};

inline TForm23* Form23 = nullptr;
