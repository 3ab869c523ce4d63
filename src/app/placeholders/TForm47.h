#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm47 : public ui::Form {
public:
    explicit TForm47(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form47"), parent)
    {
        setCaption(QStringLiteral("(47)"));
    }
};

inline TForm47* Form47 = nullptr;
