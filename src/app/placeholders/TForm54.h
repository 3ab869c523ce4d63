#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm54 : public ui::Form {
public:
    explicit TForm54(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form54"), parent)
    {
        setCaption(QStringLiteral("(54)"));
    }
};

inline TForm54* Form54 = nullptr;
