#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm42 : public ui::Form {
public:
    explicit TForm42(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form42"), parent)
    {
        setCaption(QStringLiteral("(42)"));
    }
};

inline TForm42* Form42 = nullptr;
