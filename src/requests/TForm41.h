#pragma once

#include <plant/requests/RequestDocuments.h>

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The customer requests: add, edit and delete them, open their lines.
class TForm41 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm41(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    // The request's lines already started on.
    db::Query* cnt_order_in;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void DBGridEh1DblClick();

private:
    bool hasRows() const;
    RequestHeader currentRequest() const;
};

inline TForm41* Form41 = nullptr;
