#pragma once

#include <optional>
#include <ui/Form.h>
#include <ui/PickMode.h>

class QCheckBox;
class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The counterparty a pick chose; its id may be 0 (the placeholder row).
struct PickedCounterparty {
    qint64 id = 0;
    QString fullCaption;
};

// The counterparties; also their picker for the document headers.
class TForm34 : public ui::Form {
    Q_OBJECT
public:
    // Tag while picking: the document that asks.
    enum PickMode {
        ForReceiptOrder = 39,
        ForRequest = 43,
        ForPurchaseList = 60,
        ForPurchaseRequest = 61,
        ForShipment = 68,
    };
    enum Shown { AllCounterparties, PurchaseSuppliers };

    explicit TForm34(QWidget* parent = nullptr);

    // From the main menu: the catalogue with its add and delete, "Заявки" hidden.
    void browse();
    // The chosen counterparty, or nothing when the list was closed without a choice.
    std::optional<PickedCounterparty> pick(PickMode mode, Shown shown = AllCounterparties);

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

    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose() override;

private:
    ui::ListControls listControls();
    void editCounterparty();

    std::optional<PickedCounterparty> chosen_;
};

inline TForm34* Form34 = nullptr;
