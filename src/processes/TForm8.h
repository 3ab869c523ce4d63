#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}

// The operation types. Tag 0: keep the catalogue; any other: pick a type for the
// operation window.
class TForm8 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    ui::SearchBox* Edit1;
    QPushButton* Button4;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormActivate() override;

    // The picking caller gives Enter to "Изменить" and back to "Добавить".
    using ui::Form::setDefaultButton;
};

inline TForm8* Form8 = nullptr;
