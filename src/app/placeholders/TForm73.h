#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm73 : public ui::Form {
public:
    explicit TForm73(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form73"), parent)
    {
        setCaption(QStringLiteral("Перемещение (73)"));
    }
};

inline TForm73* Form73 = nullptr;
