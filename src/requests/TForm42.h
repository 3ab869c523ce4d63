#pragma once

#include <plant/requests/RequestDocuments.h>

#include <ui/Form.h>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The lines of one customer request: add and delete them. Tag 1: opened from the request
// list, which hides the "done" tick column.
class TForm42 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { FromRequestList = 1 };

    explicit TForm42(QWidget* parent = nullptr);

    // The request's lines under its header as the list showed it.
    void openRequest(const RequestHeader& request);

    QGroupBox* GroupBox1;
    QLineEdit* DBEditEh1;
    QLineEdit* DBEditEh2;
    QLineEdit* DBEditEh3;
    QLineEdit* DBEditEh4;
    QLineEdit* DBEditEh5;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* app_spec;
    // Blanks requests and purchase requests made for one line.
    db::Query* in_work;
    db::Query* in_purchase;

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void FormActivate() override;

private:
    qint64 request_id_ = 0;
};

inline TForm42* Form42 = nullptr;
