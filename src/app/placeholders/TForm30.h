#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm30 : public ui::Form {
public:
    explicit TForm30(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form30"), parent)
    {
        setCaption(QStringLiteral("Подразделения (30)"));
    }
};

inline TForm30* Form30 = nullptr;
