#pragma once

#include <ui/Form.h>
#include <ui/PickMode.h>

class QLineEdit;
class QPushButton;
namespace ui {
class DataGrid;
class SearchBox;
}

// The employees; also the person picker of the work entry and the document headers.
class TForm5 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    ui::SearchBox* Edit1;
    ui::DataGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    // 1 after a pick in mode 11 chose a new person, else 0.
    int picked = 0;

    // A caller's preparation of the list as a picker (tag: the caller's mode), and the
    // list's usual look afterwards.
    void prepareToPick(int tag);
    void restoreAfterPick();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormActivate() override;
    void FormClose() override;

private:
    ui::ListControls listControls();
    void editEmployee();
    void pickForWorkEntry();
    void pickPerson(int& personId, QLineEdit* nameBox);
};

inline TForm5* Form5 = nullptr;
