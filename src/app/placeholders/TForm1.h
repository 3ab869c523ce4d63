#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm1 : public ui::Form {
public:
    explicit TForm1(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form1"), parent)
    {
        setCaption(QStringLiteral("KIRNO.ERP"));
    }
};

inline TForm1* Form1 = nullptr;
