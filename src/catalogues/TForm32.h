#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The roles, to look at: they are kept in the role administration window.
class TForm32 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    ui::SearchBox* Edit1;
    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button4Click();
    void FormClose() override;
};

inline TForm32* Form32 = nullptr;
