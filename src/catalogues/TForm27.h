#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
}

// The staff position editor. Tag 1: a new position; 0: the list's current one.
class TForm27 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    db::Table* cb_department;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    ui::LookupBox* p_department;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

protected:
    void wheelEvent(QWheelEvent* event) override;
};

inline TForm27* Form27 = nullptr;
