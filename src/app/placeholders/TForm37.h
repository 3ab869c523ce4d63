#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm37 : public ui::Form {
public:
    explicit TForm37(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form37"), parent)
    {
        setCaption(QStringLiteral("(37)"));
    }
};

inline TForm37* Form37 = nullptr;
