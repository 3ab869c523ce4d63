#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm72 : public ui::Form {
public:
    explicit TForm72(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form72"), parent)
    {
        setCaption(QStringLiteral("Отпуск в производство (72)"));
    }
};

inline TForm72* Form72 = nullptr;
