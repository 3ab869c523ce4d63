#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm5 : public ui::Form {
public:
    explicit TForm5(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form5"), parent)
    {
        setCaption(QStringLiteral("Список рабочих (5)"));
    }
};

inline TForm5* Form5 = nullptr;
