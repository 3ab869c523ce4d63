#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
}

// What the editor shows of a staff position.
struct StaffPositionData {
    qint64 id = 0;
    QString caption;
    QString description;
    qint64 department_id = -1;
};

// The staff position editor. Tag 1: a new position; 0: an existing one.
class TForm27 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm27(QWidget* parent = nullptr);

    // Both refresh the shared position list after a save.
    void openNew();
    void openExisting(const StaffPositionData& position);

    db::Table* cb_department;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    ui::LookupBox* p_department;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    EditedRow edited_;
    qint64 position_id = 0;
};

inline TForm27* Form27 = nullptr;
