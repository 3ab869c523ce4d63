#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm39 : public ui::Form {
public:
    explicit TForm39(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form39"), parent)
    {
        setCaption(QStringLiteral("(39)"));
    }
};

inline TForm39* Form39 = nullptr;
