#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm8 : public ui::Form {
public:
    explicit TForm8(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form8"), parent)
    {
        setCaption(QStringLiteral("Операции"));
    }
};

inline TForm8* Form8 = nullptr;
