#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm74 : public ui::Form {
public:
    explicit TForm74(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form74"), parent)
    {
        setCaption(QStringLiteral("Движение МТР (74)"));
    }
};

inline TForm74* Form74 = nullptr;
