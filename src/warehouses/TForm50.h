#pragma once

#include <functional>
#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// Stock of the finished-goods and blanks warehouses; the way to receipts from production,
// transfers and shipment requests.
class TForm50 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm50(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    // "Отгрузка" opens the shipment requests, a window above this library; the application
    // sets it at start-up.
    std::function<void()> shipments;

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* stock;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormActivate() override;
    void FormClose() override;
};

inline TForm50* Form50 = nullptr;
