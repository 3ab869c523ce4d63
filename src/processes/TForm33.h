#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// What the process window shows of an existing process.
struct ProcessHeader {
    qint64 id = 0;
    qint64 itemId = 0;
    QString itemMarka;
    QString caption;
    qint64 materialId = 0;
    QString materialMarka;
};

// One technological process: its header (product, name, material) and its operations.
// Tag 1: a new process; 11: a new process of a preset item; 0: an existing process.
class TForm33 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1, NewForItem = 11 };

    explicit TForm33(QWidget* parent = nullptr);

    // Each returns once the window closes; the caller re-reads its process list.
    void openNew();
    void openNewForItem(qint64 itemId, const QString& marka);
    void openExisting(const ProcessHeader& process);

    // The process shown; 0 while it is new.
    qint64 processId() const { return process_id_; }

    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* Button7;
    QPushButton* Button6;
    QLabel* price;
    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button8;

    db::Query* full_price;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();
    void FormActivate() override;

private:
    void edit(int mode, const ProcessHeader& process);
    void openTotal(qint64 processId);
    void refreshTotal();
    void showTotal();
    // A new process has no operations to touch until its first save.
    void enableOperations(bool on);
    bool headerChanged() const;

    qint64 process_id_ = 0;
    qint64 item_id_ = 0;
    qint64 material_id_ = 0;
    // The header as last opened or saved: whether there is anything to save.
    QString saved_item_;
    QString saved_name_;
    QString saved_material_;
};

inline TForm33* Form33 = nullptr;
