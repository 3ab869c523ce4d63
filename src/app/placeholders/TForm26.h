#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm26 : public ui::Form {
public:
    explicit TForm26(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form26"), parent)
    {
        setCaption(QStringLiteral("Должности"));
    }
};

inline TForm26* Form26 = nullptr;
