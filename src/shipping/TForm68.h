#pragma once

#include <ui/Form.h>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// A new shipment request: responsible employee, customer and shipment date. Tag 1: a new
// request.
class TForm68 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { New = 1 };

    explicit TForm68(QWidget* parent = nullptr);

    // Whether the request was written; the caller re-reads its list.
    bool openNew();

    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QLineEdit* Edit1;
    QPushButton* Button3;
    QDateEdit* DateT;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

private:
    qint64 person_id_ = 0;
    qint64 customer_id_ = 0;
    bool written_ = false;
};

inline TForm68* Form68 = nullptr;
