#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm34 : public ui::Form {
public:
    explicit TForm34(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form34"), parent)
    {
        setCaption(QStringLiteral("Контрагенты (34)"));
    }
};

inline TForm34* Form34 = nullptr;
