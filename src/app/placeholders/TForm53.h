#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm53 : public ui::Form {
public:
    explicit TForm53(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form53"), parent)
    {
        setCaption(QStringLiteral("Приход готовой продукци (53)"));
    }
};

inline TForm53* Form53 = nullptr;
