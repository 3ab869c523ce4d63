#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QCheckBox;
class QLineEdit;
class QPushButton;

// What the editor shows of a role.
struct RoleData {
    qint64 id = 0;
    QString caption;
    QString systemName;
    bool active = true;
};

// The role editor. Tag 0: a new role; 1: an existing one.
class TForm58 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { New = 0, Existing = 1 };

    explicit TForm58(QWidget* parent = nullptr);

    void openNew();
    void openExisting(const RoleData& role);

    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QPushButton* Button5;
    QPushButton* Button4;

    void Button5Click();
    void Button4Click();

private:
    EditedRow edited_;
    qint64 role_id = 0;
};

inline TForm58* Form58 = nullptr;
