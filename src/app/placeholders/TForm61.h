#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm61 : public ui::Form {
public:
    explicit TForm61(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form61"), parent)
    {
        setCaption(QStringLiteral("(61)"));
    }
};

inline TForm61* Form61 = nullptr;
