#pragma once

#include <ui/Form.h>

class QCheckBox;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// Finished production request lines, received into stock, with produced quantity not yet all
// on shipment requests: the one chosen goes on the request with the quantity asked for.
// By default only lines of the request's employee; "Все" shows every one.
class TForm70 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { NewLine = 1 };

    explicit TForm70(QWidget* parent = nullptr);

    // Whether a line was put on request `request` of employee `personId`.
    bool openNew(qint64 request, qint64 personId);

    ui::DataGrid* DBGridEh2;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button4;

    db::Query* app_spec;
    db::Query* ii_in_spec;

    void Button1Click();
    void Button4Click();
    void CheckBox1Click();

private:
    qint64 request_ = 0;
    qint64 person_id_ = 0;
    bool added_ = false;
};

inline TForm70* Form70 = nullptr;
