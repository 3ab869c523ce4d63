#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The material lines of request lines going into production; the storekeeper picks each
// line's warehouse and issues the material.
class TForm47 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm47(QWidget* parent = nullptr);

    // From the raw-material stock window's "Расход".
    void browse();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button4;

    db::Query* tp_operation;
    db::Query* ral_stk;
    db::Query* ral_price;

    void Button1Click();
    void DBGridEh1CellButtonClick();
    void FormClose() override;

private:
    void reopenKeepingPlace();
};

inline TForm47* Form47 = nullptr;
