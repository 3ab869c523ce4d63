#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The staff positions of the departments.
class TForm26 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    ui::SearchBox* Edit1;
    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose() override;
};

inline TForm26* Form26 = nullptr;
