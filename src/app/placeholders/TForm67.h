#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm67 : public ui::Form {
public:
    explicit TForm67(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form67"), parent)
    {
        setCaption(QStringLiteral("Заявки на отгрузку (67)"));
    }
};

inline TForm67* Form67 = nullptr;
