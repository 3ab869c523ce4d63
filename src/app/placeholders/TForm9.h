#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm9 : public ui::Form {
public:
    explicit TForm9(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form9"), parent)
    {
        setCaption(QStringLiteral("(9)"));
    }
};

inline TForm9* Form9 = nullptr;
