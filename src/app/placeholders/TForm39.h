#pragma once

#include <QLineEdit>
#include <ui/Form.h>
#include <ui/Layout.h>

// Stands in for the window until it is built. It holds what the counterparty picker writes.
class TForm39 : public ui::Form {
public:
    explicit TForm39(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form39"), parent)
    {
        setCaption(QStringLiteral("(39)"));
        Edit3 = ui::make<QLineEdit>(this, "Edit3");
        setLayout(ui::column({Edit3}));
    }

    QLineEdit* Edit3;
    int counterparty_id = 0;
};

inline TForm39* Form39 = nullptr;
