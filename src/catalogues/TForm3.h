#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class SearchBox;
}

// The item a pick chose. Callers whose boxes the pick cannot fill by name read the ids
// they hold from here once the list has closed.
struct PickedItem {
    qint64 id = 0;
    QString marka;
    qint64 id_msm = 0;
    QString s_identification;
    int ral = 0;
    qint64 id_gds = 0;
};

// The inventory items. Tag 0: keep the catalogue; any other Tag is the picking caller's
// code (3 and 33 the process window, 4 receipts, 5 request lines, 63 purchases).
class TForm3 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button8;
    ui::SearchBox* Edit1;
    ui::DataGrid* DBGridEh1;
    db::Query* pt_cnt;

    // The kind a new item starts with; -1 when the list was not opened for one kind.
    int kind_preset = -1;
    PickedItem picked;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button8Click();
    void DBGridEh1TitleClick(const QString& field);
    // The row's "ТП" button: the item's processes.
    void DBGridEh1ProcessButtonClick();
    void FormActivate() override;
    void FormClose() override;

private:
    void editCurrentItem();
    // Runs the pick of the current Tag; false when the list stays open.
    bool pickCurrentItem();
    bool itemHasProcess(qint64 id);
};

inline TForm3* Form3 = nullptr;
