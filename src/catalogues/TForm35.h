#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;
namespace ui {
class DataGrid;
}

// Role administration: roles are added and changed here, never deleted.
class TForm35 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    QLineEdit* Edit1;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button1Click();
    void Button2Click();
    void Button4Click();
    void FormActivate() override;
    void FormClose() override;
};

inline TForm35* Form35 = nullptr;
