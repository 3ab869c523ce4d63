#pragma once

#include <QLineEdit>
#include <ui/Form.h>
#include <ui/Layout.h>

// Stands in for the window until it is built. It holds what the counterparty and personnel
// pickers write.
class TForm61 : public ui::Form {
public:
    explicit TForm61(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form61"), parent)
    {
        setCaption(QStringLiteral("(61)"));
        Edit1 = ui::make<QLineEdit>(this, "Edit1");
        Edit2 = ui::make<QLineEdit>(this, "Edit2");
        setLayout(ui::column({Edit1, Edit2}));
    }

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    int counterparty_id = 0;
    int person_id = 0;
};

inline TForm61* Form61 = nullptr;
