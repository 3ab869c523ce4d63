#pragma once

#include <QDate>
#include <QString>
#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// A purchase request's header as the request list shows it.
struct PurchaseHeader {
    qint64 id = 0;
    qint64 supplierId = 0;
    QString supplier;
    qint64 personId = 0;
    QString person;
    QDate delivery;
};

// One purchase request's header: supplier, responsible employee, delivery date. Tag 1: a new
// request; 0: an existing one. The supplier and employee chosen last stay for the next use.
class TForm61 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm61(QWidget* parent = nullptr);

    // Each returns whether the request was written; the caller re-reads its list.
    bool openNew();
    bool openExisting(const PurchaseHeader& request);

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* Button3;
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

private:
    EditedRow edited_;
    bool edit(int mode);

    qint64 request_id_ = 0;
    qint64 person_id_ = 0;
    qint64 supplier_id_ = 0;
    bool written_ = false;
};

inline TForm61* Form61 = nullptr;
