#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm44 : public ui::Form {
public:
    explicit TForm44(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form44"), parent)
    {
        setCaption(QStringLiteral("(44)"));
    }
};

inline TForm44* Form44 = nullptr;
