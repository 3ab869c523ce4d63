#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The nomenclature kinds.
class TForm28 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);

    // From the main menu: the kinds with add, edit and delete.
    void browse();

    QPushButton* Button5;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    ui::SearchBox* Edit1;
    ui::DataGrid* DBGridEh1;

    void Button5Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // The row's ellipsis button: the items of the kind.
    void DBGridEh1ItemsButtonClick();
};

inline TForm28* Form28 = nullptr;
