#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm31 : public ui::Form {
public:
    explicit TForm31(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form31"), parent)
    {
        setCaption(QStringLiteral("Ведение подразделений (31)"));
    }
};

inline TForm31* Form31 = nullptr;
