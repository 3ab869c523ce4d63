#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm65 : public ui::Form {
public:
    explicit TForm65(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form65"), parent)
    {
        setCaption(QStringLiteral("(65)"));
    }
};

inline TForm65* Form65 = nullptr;
