#pragma once

#include <ui/Form.h>
#include <ui/PickMode.h>

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}

// The counterparties; also their picker for the document headers.
class TForm34 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);

    // The texts of DataModule6->jur_person: every counterparty, or only the suppliers named
    // on purchase requests.
    static QString allCounterpartiesSql();
    static QString purchaseSuppliersSql();

    ui::SearchBox* Edit1;
    QCheckBox* CheckBox1;
    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    // A caller's preparation of the list as a picker (tag: the caller's mode), and the
    // list's usual look afterwards.
    void prepareToPick(int tag);
    void restoreAfterPick();

    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose() override;

private:
    ui::ListControls listControls();
    void editCounterparty();
    void pickCounterparty(int& counterpartyId, QLineEdit* nameBox);
    void pickPurchaseSupplier();
};

inline TForm34* Form34 = nullptr;
