#pragma once

#include <ui/Form.h>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The role editor. Tag 0: a new role; otherwise the role list's current one.
class TForm58 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm58(QWidget* parent = nullptr);

    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QPushButton* Button5;
    QPushButton* Button4;

    void Button5Click();
    void Button4Click();
};

inline TForm58* Form58 = nullptr;
