#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm60 : public ui::Form {
public:
    explicit TForm60(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form60"), parent)
    {
        setCaption(QStringLiteral("Завки на закупку (60)"));
    }
};

inline TForm60* Form60 = nullptr;
