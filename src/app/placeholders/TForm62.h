#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm62 : public ui::Form {
public:
    explicit TForm62(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form62"), parent)
    {
        setCaption(QStringLiteral("(62)"));
    }
};

inline TForm62* Form62 = nullptr;
