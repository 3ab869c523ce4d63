#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm303 : public ui::Form {
public:
    explicit TForm303(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form303"), parent)
    {
        setCaption(QStringLiteral("ТМЦ (3)"));
    }
};

inline TForm303* Form303 = nullptr;
