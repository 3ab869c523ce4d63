#pragma once

#include <supply/TForm61.h>

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The purchase requests, newest first: add, edit and delete them, name their supplier, open
// their lines.
class TForm60 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm60(QWidget* parent = nullptr);

    // From the main menu.
    void browse();
    // A purchase request made elsewhere shows in the list, if it is open.
    void refreshList();
    // The ellipsis of "Контрагент": names the chosen supplier on the current request at once.
    void chooseSupplier();
    // Double-click or the last column's ellipsis: the current request's lines.
    void openLines();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* purchase_doc;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void DBGridEh1CellButtonClick(const QString& field);

private:
    bool hasRows() const;
    PurchaseHeader currentRequest() const;
};

inline TForm60* Form60 = nullptr;
