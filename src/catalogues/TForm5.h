#pragma once

#include <optional>
#include <ui/Form.h>
#include <ui/PickMode.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The person a pick chose; its id may be 0 (the placeholder row).
struct PickedPerson {
    qint64 id = 0;
    QString caption;
};

// The employees; also the person picker of the work entry and the document headers.
class TForm5 : public ui::Form {
    Q_OBJECT
public:
    // Tag while picking: the window that asks.
    enum PickMode {
        ForWorkEntry = 11,
        ForRequest = 43,
        ForPurchaseRequest = 61,
        ForShipment = 68,
    };

    explicit TForm5(QWidget* parent = nullptr);

    // From the main menu: the list with its add, edit and delete.
    void browse();
    // The chosen person, or nothing when the list was closed without a choice.
    std::optional<PickedPerson> pick(PickMode mode);

    ui::SearchBox* Edit1;
    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormActivate() override;
    void FormClose() override;

private:
    ui::ListControls listControls();
    void editEmployee();

    std::optional<PickedPerson> chosen_;
};

inline TForm5* Form5 = nullptr;
