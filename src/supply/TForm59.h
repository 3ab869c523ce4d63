#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// What the request lines not yet in production need of each raw material, what all
// warehouses hold of it and what must be bought. Only shows.
class TForm59 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm59(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;

    db::Query* gds_needed;
};

inline TForm59* Form59 = nullptr;
