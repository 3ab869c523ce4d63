#pragma once

#include <ui/Form.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The technological processes. Tag 0: all of them; 2: those of one item.
class TForm4 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { AllProcesses = 0, ItemProcesses = 2 };

    explicit TForm4(QWidget* parent = nullptr);

    // From the main menu: every process.
    void browse();
    // The processes of one item (the item list's "ТП" button); a new process starts on the
    // item. Does nothing while the list is already showing.
    void browseItem(qint64 itemId, const QString& marka);

    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    ui::SearchBox* Edit1;
    QPushButton* Button9;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button9Click();
    void DBGrid1TitleClick(const QString& field);
    void FormActivate() override;

private:
    qint64 item_id_ = 0;
    QString item_marka_;
};

inline TForm4* Form4 = nullptr;
