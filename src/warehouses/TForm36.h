#pragma once

#include <functional>
#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
}

// Stock of the raw-material and blanks warehouses; the way to receipts, transfers and issues.
class TForm36 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm36(QWidget* parent = nullptr);

    // From the main menu.
    void browse();

    // "Расход" opens a window built on this library; the application sets it at start-up.
    std::function<void()> issueToProduction;

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormActivate() override;
    void FormClose() override;
};

inline TForm36* Form36 = nullptr;
