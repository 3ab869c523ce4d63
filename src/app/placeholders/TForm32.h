#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm32 : public ui::Form {
public:
    explicit TForm32(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form32"), parent)
    {
        setCaption(QStringLiteral("Роли"));
    }
};

inline TForm32* Form32 = nullptr;
