#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm29 : public ui::Form {
public:
    explicit TForm29(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form29"), parent)
    {
        setCaption(QStringLiteral("Номенклатура"));
    }
};

inline TForm29* Form29 = nullptr;
