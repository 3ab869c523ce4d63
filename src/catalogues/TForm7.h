#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
class NumberBox;
}  // namespace ui

// What the item editor shows of an item: its numbers as the list shows them.
struct ItemData {
    qint64 id = 0;
    QString marka;
    QString massa;
    QString width;
    QString thick;
    QString ral_cons;
    QString massa_kg;
    qint64 id_nom = -1;
    qint64 id_type = -1;
    qint64 id_msm = -1;
};

// One inventory item. Tag 1: a new item; 2: an existing one.
class TForm7 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { New = 1, Existing = 2 };

    explicit TForm7(QWidget* parent = nullptr);

    // Each returns once the editor closes, true when the item was saved; the caller
    // refreshes its list. Type and unit of a new item start on the ones chosen last.
    bool openNew(qint64 kindId);
    bool openExisting(const ItemData& item);

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    ui::LookupBox* combo_nomenclature;
    ui::LookupBox* cb_operation_state;
    ui::LookupBox* cb_msm;
    ui::NumberBox* Edit2;
    ui::NumberBox* Edit3;
    ui::NumberBox* Edit4;
    ui::NumberBox* Edit6;
    ui::NumberBox* Edit5;
    QPushButton* Button1;
    QPushButton* Button2;

    db::Table* nomenclature;
    db::Table* operation_state;
    db::Table* msm;

    void Button1Click();
    void Button2Click();
    void FormActivate() override;
    void FormClose() override;

private:
    EditedRow edited_;
    // Reads the three lists afresh; type and unit stay on the ones shown last.
    void openLists();
    bool edit();

    qint64 item_id_ = 0;
    bool saved_ = false;
    qint64 lastType_ = -1;
    qint64 lastUnit_ = -1;
};

inline TForm7* Form7 = nullptr;
