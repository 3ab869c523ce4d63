#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm46 : public ui::Form {
public:
    explicit TForm46(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form46"), parent)
    {
        setCaption(QStringLiteral("Текущее производство (46)"));
    }
};

inline TForm46* Form46 = nullptr;
