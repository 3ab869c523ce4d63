#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm4 : public ui::Form {
public:
    explicit TForm4(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form4"), parent)
    {
        setCaption(QStringLiteral("Техпроцессы (4)"));
    }
};

inline TForm4* Form4 = nullptr;
