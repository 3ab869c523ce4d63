#pragma once

#include <catalogues/TForm3.h>

#include <optional>
#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// A second, read-only item list: the material picker of a process opened while the item
// list is already showing beneath it.
class TForm303 : public ui::Form {
    Q_OBJECT
public:
    // Tag while picking.
    enum PickMode { ForProcessMaterial = 3 };

    explicit TForm303(QWidget* parent = nullptr);

    // The chosen item, or nothing when the list was closed without a choice.
    std::optional<PickedItem> pick(PickMode mode);

    QPushButton* Button2;
    QPushButton* Button8;
    ui::SearchBox* Edit1;
    ui::DataGrid* DBGridEh1;
    db::Query* inventory_items;

    void Button2Click();
    void Button8Click();
    void DBGridEh1TitleClick(const QString& field);
    void FormActivate() override;
    void FormClose() override;

private:
    std::optional<PickedItem> chosen_;
};

inline TForm303* Form303 = nullptr;
