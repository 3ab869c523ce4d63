#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm14 : public ui::Form {
public:
    explicit TForm14(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form14"), parent)
    {
        setCaption(QStringLiteral("Ведение контрагентов"));
    }
};

inline TForm14* Form14 = nullptr;
