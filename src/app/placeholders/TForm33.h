#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm33 : public ui::Form {
public:
    explicit TForm33(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form33"), parent)
    {
        setCaption(QStringLiteral("Список операций (33)"));
    }
};

inline TForm33* Form33 = nullptr;
