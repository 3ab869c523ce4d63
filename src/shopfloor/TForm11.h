#pragma once

#include <QDate>
#include <ui/Form.h>

class QGroupBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWheelEvent;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class FieldBox;
class LookupBox;
class NumberBox;
}  // namespace ui

// One piece of shop-floor work: a worker did the next pending operation of a request line in
// production on some pieces, in some hours. Once recorded, the window becomes the record's
// brigade editor.
class TForm11 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    // A new record of the journal's date and shift. Returns the record's id, 0 when none was
    // written.
    qint64 openNew(const QDate& date, int shift);

    QGroupBox* GroupBox1;
    QLabel* Label13;
    ui::LookupBox* LCB_id_doc;
    ui::LookupBox* LCB_id_doc_item;
    QLineEdit* Edit1;
    QPushButton* Button3;
    ui::FieldBox* DBText1;
    ui::NumberBox* Edit3;
    ui::NumberBox* Edit6;
    QDateEdit* DTimeP;
    ui::NumberBox* Edit4;
    ui::NumberBox* Edit7;
    ui::NumberBox* Edit8;
    ui::NumberBox* Edit5;
    QPushButton* Button1;
    QLabel* Label10;
    ui::DataGrid* DBGrid2;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button2;

    // Items with lines in production, the lines of one item, the pending operations of a
    // line's process copy, the record's brigade.
    db::Query* app_spec;
    db::Query* app_doc_by_gds;
    db::Query* tp_operation;
    db::Query* fio_smena_gds;

    void RG1Click();
    void LCB_id_docCloseUp();
    void LCB_id_doc_itemCloseUp();
    void Button3Click();
    void Edit3Exit();
    void Edit6Exit();
    void Edit4Exit();
    void Button1Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button2Click();
    void FormClose() override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // The personnel picker; true when it picked a person other than the record's worker.
    bool pickPerson();

    int shift_ = 1;
    qint64 record_id_ = 0;
    qint64 worker_id_ = 0;
    qint64 main_worker_id_ = 0;
    qint64 picked_id_ = 0;
    qint64 item_id_ = 0;
    qint64 operation_row_ = 0;  // the pending operation's row of the process copy
    qint64 doc_id_ = 0;
    qint64 line_id_ = 0;
    double limit_ = 0;
};

inline TForm11* Form11 = nullptr;
