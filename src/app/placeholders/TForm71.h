#pragma once

#include <ui/Form.h>

// Stands in for the window until it is built.
class TForm71 : public ui::Form {
public:
    explicit TForm71(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form71"), parent)
    {
        setCaption(QStringLiteral("(71)"));
    }
};

inline TForm71* Form71 = nullptr;
