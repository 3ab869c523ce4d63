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

// One technological process: its header (product, name, material) and its operations.
// Tag 1: a new process; 11: a new process of a preset item; 0: an existing process.
class TForm33 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);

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

    // 0 while the process is new.
    qint64 process_id = 0;
    qint64 item_id = 0;
    qint64 material_id = 0;
    // The header as last opened or saved: whether there is anything to save.
    QString saved_item;
    QString saved_name;
    QString saved_material;

    // Reads the total of the process's operation prices again.
    void openTotal(qint64 processId);
    // A new process has no operations to touch until its first save.
    void enableOperations(bool on);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();
    void FormActivate() override;

private:
    void refreshTotal();
    void showTotal();
    void pickInItemList(int tag, const QString& condition);
    void pickMaterialBeneathItemList();
    bool headerChanged() const;
};

inline TForm33* Form33 = nullptr;
