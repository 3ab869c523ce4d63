#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm2 : public ui::Form {
public:
    explicit TForm2(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form2"), parent)
    {
        setCaption(QStringLiteral("Работники"));
    }
};

inline TForm2* Form2 = nullptr;
