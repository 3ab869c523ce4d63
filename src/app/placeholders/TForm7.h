#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm7 : public ui::Form {
public:
    explicit TForm7(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form7"), parent)
    {
        setCaption(QStringLiteral("Ведение (7)"));
    }
};

inline TForm7* Form7 = nullptr;
