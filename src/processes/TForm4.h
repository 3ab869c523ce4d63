#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}

// The technological processes. Tag 0: all of them; 2: those of the item the item list
// passed in (item_id, item_marka).
class TForm4 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    ui::SearchBox* Edit1;
    QPushButton* Button9;

    qint64 item_id = 0;
    QString item_marka;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button9Click();
    void DBGrid1TitleClick(const QString& field);
    void FormActivate() override;
};

inline TForm4* Form4 = nullptr;
