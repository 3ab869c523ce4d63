#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm68 : public ui::Form {
public:
    explicit TForm68(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form68"), parent)
    {
        setCaption(QStringLiteral("(68)"));
    }
};

inline TForm68* Form68 = nullptr;
