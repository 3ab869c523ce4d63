#pragma once

#include <optional>
#include <ui/Form.h>
#include <ui/PickMode.h>

class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}  // namespace ui

// The operation type a pick chose.
struct PickedOperationType {
    qint64 id = 0;
    QString caption;
};

// The operation types; also their picker for the operation window.
class TForm8 : public ui::Form {
    Q_OBJECT
public:
    // Tag while picking.
    enum PickMode { ForOperation = 1 };

    explicit TForm8(QWidget* parent = nullptr);

    // From the main menu: the catalogue with its add, edit and delete.
    void browse();
    // The chosen type, or nothing when the list was closed without a choice.
    std::optional<PickedOperationType> pick(PickMode mode);

    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    ui::SearchBox* Edit1;
    QPushButton* Button4;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormActivate() override;

private:
    ui::ListControls listControls();

    std::optional<PickedOperationType> chosen_;
};

inline TForm8* Form8 = nullptr;
