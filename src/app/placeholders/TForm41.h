#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm41 : public ui::Form {
public:
    explicit TForm41(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form41"), parent)
    {
        setCaption(QStringLiteral("Заявки в производство (41)"));
    }
};

inline TForm41* Form41 = nullptr;
