#pragma once

#include <QString>
#include <ui/Form.h>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The production journal: one day's work records of one shift, where work is added and
// deleted.
class TForm45 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);

    // From the main menu ("Табель"), with the session's rights.
    void browse();

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QDateEdit* DateT;
    QCheckBox* CBox1;
    ui::DataGrid* DBGrid2;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button4;

    void FormActivate() override;
    void RadioButtonClick(int shift);
    void DateTChange();
    void Button1Click();
    void Button3Click();
    void Button7Click();
    void Button8Click();

private:
    // Without full rights no adding or deleting; read-only (the economist) leaves only looking.
    void applyRights();
    // The shift's list (Smena1..Smena4 of the data module).
    db::Query* shiftQuery(int shift) const;
    db::Query* current() const { return shiftQuery(shift_); }
    void reopenAll();
    void rereadOpen();
    void markWeekend(bool uncheck);

    // The shift chosen, 1 to 4: the list shown and the shift of new work. The journal's own,
    // not the session's: it starts on the first shift and follows the user's choice.
    int shift_ = 1;
    // A window this one opened is closing: the journal stays on its date.
    bool childOpen_ = false;
};

inline TForm45* Form45 = nullptr;
