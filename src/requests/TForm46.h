#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// Lines still being drawn up, one row per item; a double-click opens the reserve window
// for that item's lines.
class TForm46 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm46(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    db::Query* app_spec;

    ui::DataGrid* DBGridEh1;
    QPushButton* Button4;

    void DBGridEh1DblClick();
};

inline TForm46* Form46 = nullptr;
