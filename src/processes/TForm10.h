#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;
namespace db {
class Query;
class Table;
}
namespace ui {
class LookupBox;
class NumberBox;
}

// One operation of the process open in the process window. Tag 1: a new operation;
// any other: the current operation of the process.
class TForm10 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    ui::NumberBox* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button4;
    ui::LookupBox* cb_operation_state;
    ui::NumberBox* Edit3;
    QPushButton* Button3;
    QPushButton* Button5;

    db::Table* operation_state;
    db::Query* max_num;

    // The chosen operation type; set by a pick in the type list or by opening an operation.
    qint64 operation_type_id = 0;

    // The two states the process window opens the window in.
    void prepareNew(qint64 processId);
    void prepareEdit(const db::Query& operation);

    void Button1Click();
    void Button4Click();
    void Button5Click();
    void FormActivate() override;
};

inline TForm10* Form10 = nullptr;
