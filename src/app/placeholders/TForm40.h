#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm40 : public ui::Form {
public:
    explicit TForm40(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form40"), parent)
    {
        setCaption(QStringLiteral("(40)"));
    }
};

inline TForm40* Form40 = nullptr;
