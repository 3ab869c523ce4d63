#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm45 : public ui::Form {
public:
    explicit TForm45(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form45"), parent)
    {
        setCaption(QStringLiteral("Производство (45)"));
    }
};

inline TForm45* Form45 = nullptr;
