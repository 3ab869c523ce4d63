#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm11 : public ui::Form {
public:
    explicit TForm11(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form11"), parent)
    {
        setCaption(QStringLiteral("(11)"));
    }
};

inline TForm11* Form11 = nullptr;
