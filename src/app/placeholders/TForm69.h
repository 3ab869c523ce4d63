#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm69 : public ui::Form {
public:
    explicit TForm69(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form69"), parent)
    {
        setCaption(QStringLiteral("(69)"));
    }
};

inline TForm69* Form69 = nullptr;
