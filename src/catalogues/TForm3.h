#pragma once

#include <functional>
#include <optional>
#include <ui/Form.h>
#include <ui/PickMode.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The item a pick chose, with the ids its callers keep.
struct PickedItem {
    qint64 id = 0;
    QString marka;
    qint64 id_msm = 0;         // unit
    QString s_identification;  // the unit as shown
    int ral = 0;               // 1 when the item takes a colour
    qint64 id_gds = 0;         // source material of the item's process; 0 without one
};

// The inventory items; also the item picker of processes, request lines, receipts and
// purchases.
class TForm3 : public ui::Form {
    Q_OBJECT
public:
    // Tag while picking, named for what the caller wants.
    enum PickMode {
        ForProcessMaterial = 3,
        ForReceipt = 4,
        ForRequestLine = 5,  // only items that have a process
        ForProcessProduct = 33,
        ForPurchase = 63,
    };

    explicit TForm3(QWidget* parent = nullptr);

    // From the main menu: every item, with add, edit and delete.
    void browse();
    // From the kind list: the items of one kind; a new item starts on that kind.
    void browseKind(qint64 kindId);
    // The chosen item, or nothing when the list was closed without a choice.
    std::optional<PickedItem> pick(PickMode mode);
    // False while the list is showing beneath the caller: a window is shown once at a time.
    bool canPick() const { return !isVisible(); }

    // What the row's "ТП" button does: show the item's processes. The application sets it at
    // start-up, since the process windows are built on this catalogue.
    std::function<void(qint64 itemId, const QString& marka)> showItemProcesses;

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button8;
    ui::SearchBox* Edit1;
    ui::DataGrid* DBGridEh1;
    db::Query* pt_cnt;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button8Click();
    void DBGridEh1TitleClick(const QString& field);
    void DBGridEh1ProcessButtonClick();
    void FormActivate() override;
    void FormClose() override;

    // The text the process window's picks list items with, closed by its condition and
    // ordered by name.
    static QString processPickSql(const QString& condition);

private:
    ui::ListControls listControls();
    void editCurrentItem();
    // The current row as the pick of the current mode; false when the list stays open.
    bool pickCurrentItem();
    bool itemHasProcess(qint64 id);

    // The kind a new item starts with; -1 when the list was not opened for one kind.
    qint64 kind_preset_ = -1;
    std::optional<PickedItem> chosen_;
};

inline TForm3* Form3 = nullptr;
