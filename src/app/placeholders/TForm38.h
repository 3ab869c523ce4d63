#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm38 : public ui::Form {
public:
    explicit TForm38(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form38"), parent)
    {
        setCaption(QStringLiteral("(38)"));
    }
};

inline TForm38* Form38 = nullptr;
