#pragma once

#include <QLineEdit>
#include <ui/Form.h>
#include <ui/Layout.h>

// Stands in for the window until it is built. It holds what the personnel picker writes.
class TForm11 : public ui::Form {
public:
    explicit TForm11(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form11"), parent)
    {
        setCaption(QStringLiteral("(11)"));
        Edit1 = ui::make<QLineEdit>(this, "Edit1");
        setLayout(ui::column({Edit1}));
    }

    QLineEdit* Edit1;
    int worker_id = 0;
    int main_worker_id = 0;
    int picked_person_id = 0;
};

inline TForm11* Form11 = nullptr;
