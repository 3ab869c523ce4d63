#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QLineEdit;
class QPushButton;
namespace db {
class Query;
class Table;
}  // namespace db
namespace ui {
class LookupBox;
class NumberBox;
}  // namespace ui

// What the operation window shows of an existing operation.
struct OperationData {
    qint64 id = 0;
    QString orderby;
    qint64 typeId = 0;
    QString typeCaption;
    qint64 stateId = -1;
    QString price;  // as the list shows it
};

// One operation of a process. Tag 1: a new operation; 0: an existing one.
class TForm10 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm10(QWidget* parent = nullptr);

    // Each returns once the window closes, true when the operation was saved; the caller
    // re-reads its operations. itemId: the process's product, which operations carry too.
    bool openNew(qint64 processId, qint64 itemId);
    bool openExisting(const OperationData& operation, qint64 itemId);

    ui::NumberBox* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button4;
    ui::LookupBox* cb_operation_state;
    ui::NumberBox* Edit3;
    QPushButton* Button3;
    QPushButton* Button5;

    db::Table* operation_state;
    db::Query* max_num;

    void Button1Click();
    void Button4Click();
    void Button5Click();
    void FormActivate() override;

private:
    EditedRow edited_;
    bool edit();

    qint64 process_id_ = 0;
    qint64 item_id_ = 0;
    qint64 operation_id_ = 0;
    // The chosen type: picked in the type list or the opened operation's.
    qint64 operation_type_id_ = 0;
    bool saved_ = false;
};

inline TForm10* Form10 = nullptr;
