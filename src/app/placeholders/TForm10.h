#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm10 : public ui::Form {
public:
    explicit TForm10(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form10"), parent)
    {
        setCaption(QStringLiteral("(10)"));
    }
};

inline TForm10* Form10 = nullptr;
