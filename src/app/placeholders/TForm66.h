#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm66 : public ui::Form {
public:
    explicit TForm66(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form66"), parent)
    {
        setCaption(QStringLiteral("(66)"));
    }
};

inline TForm66* Form66 = nullptr;
