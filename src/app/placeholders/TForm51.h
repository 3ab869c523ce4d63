#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm51 : public ui::Form {
public:
    explicit TForm51(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form51"), parent)
    {
        setCaption(QStringLiteral("(51)"));
    }
};

inline TForm51* Form51 = nullptr;
