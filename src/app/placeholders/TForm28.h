#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm28 : public ui::Form {
public:
    explicit TForm28(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form28"), parent)
    {
        setCaption(QStringLiteral("Номенклатура"));
    }
};

inline TForm28* Form28 = nullptr;
