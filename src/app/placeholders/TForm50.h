#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm50 : public ui::Form {
public:
    explicit TForm50(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form50"), parent)
    {
        setCaption(QStringLiteral("Склад ГП (50)"));
    }
};

inline TForm50* Form50 = nullptr;
