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
// deleted. It also carries the signed-in user's state.
class TForm45 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);

    // From the main menu ("Табель").
    void browse();

    // The signed-in user's rights: without full rights no adding or deleting; read-only
    // (the economist) leaves only looking.
    void applyRights(bool full, bool canWork);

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

    // The signed-in user (the sign-in sets them, the journal and the windows it opens read them).
    QString user_login;
    QString user_password;
    int user_id = 0;
    int person_id = 0;
    int shift_no = 1;

private:
    // The shift's list (Smena1..Smena4 of the data module).
    db::Query* shiftQuery(int shift) const;
    db::Query* current() const { return shiftQuery(shift_no); }
    void reopenAll();
    void rereadOpen();
    void markWeekend(bool uncheck);

    // A window this one opened is closing: the journal stays on its date.
    bool childOpen_ = false;
};

inline TForm45* Form45 = nullptr;
