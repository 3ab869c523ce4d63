#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm55 : public ui::Form {
public:
    explicit TForm55(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form55"), parent)
    {
        setCaption(QStringLiteral("Заявки в производство (55)"));
    }
};

inline TForm55* Form55 = nullptr;
