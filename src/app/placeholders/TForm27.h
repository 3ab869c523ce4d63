#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm27 : public ui::Form {
public:
    explicit TForm27(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form27"), parent)
    {
        setCaption(QStringLiteral("Ведение должностей"));
    }
};

inline TForm27* Form27 = nullptr;
