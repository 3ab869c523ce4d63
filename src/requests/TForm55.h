#pragma once

#include <functional>
#include <ui/Form.h>

class QCheckBox;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// Every request line with its needs and the free stock; a double-click takes the current
// line into work, or orders what the stock lacks.
class TForm55 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm55(QWidget* parent = nullptr);

    // From the main menu.
    void browse();
    // From the production journal: "Очистить работы" shows while the window is open.
    void browseFromJournal();

    // Set by the application: the purchase request list re-reads itself.
    std::function<void()> purchaseRequestsChanged;

    db::Query* app_spec;

    ui::DataGrid* DBGridEh1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button4;

    void DBGridEh1DblClick();
    void CheckBox1Click();
    void Button1Click();
    void FormActivate() override;

private:
    void orderMissing();
    void reread(qint64 line);
    void purchased();
};

inline TForm55* Form55 = nullptr;
