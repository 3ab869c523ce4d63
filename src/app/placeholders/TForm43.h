#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm43 : public ui::Form {
public:
    explicit TForm43(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form43"), parent)
    {
        setCaption(QStringLiteral("(43)"));
    }
};

inline TForm43* Form43 = nullptr;
