#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLabel;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class LookupBox;
class NumberBox;
}  // namespace ui

// Takes a quantity of a request line into work from a chosen material warehouse and, for a
// painted line, a chosen paint warehouse; less than the whole line splits it.
class TForm72 : public ui::Form {
    Q_OBJECT
public:
    // The line as the reserve list shows it.
    struct Line {
        qint64 id = 0;
        qint64 material = 0;
        qint64 paint = 0;  // 0: not painted
        double open = 0;   // pieces still to make
        double materialPerPiece = 0;
        double paintPerPiece = 0;
        double materialFree = 0;  // over all warehouses
        double paintFree = 0;
    };

    explicit TForm72(QWidget* parent = nullptr);

    // From the reserve list: shows the window for one line.
    void release(const Line& line);

    db::Query* Stock;
    db::Query* ral_stock;

    QGroupBox* GroupBox1;
    ui::NumberBox* Edit1;
    QLabel* Label5;
    ui::LookupBox* cb_stock;
    ui::LookupBox* cb_ral_stock;
    QPushButton* Button1;
    QPushButton* Button2;

    void Edit1Exit();
    void Button1Click();
    void FormActivate() override;

private:
    bool checked(double quantity);
    Line line_;
};

inline TForm72* Form72 = nullptr;
