#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;

// The counterparty editor. Tag 1: a new counterparty; 0: the list's current one.
class TForm14 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);

    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* Button5;
    QPushButton* Button6;

    void Button5Click();
    void Button6Click();
};

inline TForm14* Form14 = nullptr;
