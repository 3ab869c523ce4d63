#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The shipment requests, newest first. From the main menu the office adds requests and
// their lines; from the finished-goods stock the storekeeper confirms and ships lines.
class TForm67 : public ui::Form {
    Q_OBJECT
public:
    // Tag: who opened the list.
    enum Mode { Office = 32, Warehouse = 50 };

    explicit TForm67(QWidget* parent = nullptr);

    // From the main menu.
    void browse();
    // From the finished-goods stock's "Отгрузка".
    void browseWarehouse();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* stock_out;

    void Button1Click();
    void Button4Click();
    void DBGridEh1DblClick();
    void FormActivate() override;

private:
    void show(Mode mode);
};

inline TForm67* Form67 = nullptr;
