#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The departments, which are also the plant's warehouses.
class TForm30 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    ui::SearchBox* Edit1;
    ui::DataGrid* DBGrid1;
    QPushButton* Button5;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button5Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose() override;
};

inline TForm30* Form30 = nullptr;
