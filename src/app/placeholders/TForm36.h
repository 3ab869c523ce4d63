#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm36 : public ui::Form {
public:
    explicit TForm36(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form36"), parent)
    {
        setCaption(QStringLiteral("Склад ТМЦ (36)"));
    }
};

inline TForm36* Form36 = nullptr;
