#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm35 : public ui::Form {
public:
    explicit TForm35(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form35"), parent)
    {
        setCaption(QStringLiteral("Роли"));
    }
};

inline TForm35* Form35 = nullptr;
