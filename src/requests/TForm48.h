#pragma once

#include <functional>
#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class FieldBox;
}  // namespace ui

// The open lines of one item: "Резерв" releases part or all of the current line from a
// chosen warehouse, or, with none of its material free, orders the whole need.
class TForm48 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);

    // The current-production list's double-click: the lines of one item.
    void reserveItem(qint64 itemId);

    // Set by the application: the purchase request list re-reads itself.
    std::function<void()> purchaseRequestsChanged;

    ui::FieldBox* DBEditEh1;
    ui::FieldBox* DBEditEh2;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button4;

    void Button1Click();

private:
    void orderWholeNeed();
    void purchased();
};

inline TForm48* Form48 = nullptr;
