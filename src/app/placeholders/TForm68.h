#pragma once

#include <QLineEdit>
#include <ui/Form.h>
#include <ui/Layout.h>

// Stands in for the window until it is built. It holds what the counterparty and personnel
// pickers write.
class TForm68 : public ui::Form {
public:
    explicit TForm68(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form68"), parent)
    {
        setCaption(QStringLiteral("(68)"));
        Edit1 = ui::make<QLineEdit>(this, "Edit1");
        Edit2 = ui::make<QLineEdit>(this, "Edit2");
        setLayout(ui::column({Edit1, Edit2}));
    }

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    int customer_id = 0;
    int employee_id = 0;
};

inline TForm68* Form68 = nullptr;
