#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm57 : public ui::Form {
public:
    explicit TForm57(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form57"), parent)
    {
        setCaption(QStringLiteral("(57)"));
    }
};

inline TForm57* Form57 = nullptr;
