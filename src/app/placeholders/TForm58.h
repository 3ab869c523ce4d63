#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm58 : public ui::Form {
public:
    explicit TForm58(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form58"), parent)
    {
        setCaption(QStringLiteral("Ведение ролей (58)"));
    }
};

inline TForm58* Form58 = nullptr;
