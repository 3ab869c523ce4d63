#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm70 : public ui::Form {
public:
    explicit TForm70(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form70"), parent)
    {
        setCaption(QStringLiteral("(70)"));
    }
};

inline TForm70* Form70 = nullptr;
