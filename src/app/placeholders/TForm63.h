#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm63 : public ui::Form {
public:
    explicit TForm63(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form63"), parent)
    {
        setCaption(QStringLiteral("Закупка (63)"));
    }
};

inline TForm63* Form63 = nullptr;
