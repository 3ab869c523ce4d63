#pragma once

#include <plant/requests/RequestDocuments.h>

#include <ui/Form.h>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// One customer request's header: counterparty, responsible person, production and
// shipping dates. Tag 1: a new request; 0: an existing one.
class TForm43 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm43(QWidget* parent = nullptr);

    // Each returns whether the request was written; the caller re-reads its list.
    bool openNew();
    bool openExisting(const RequestHeader& request);

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* Button3;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

private:
    bool edit(int mode, const RequestHeader& request);

    qint64 request_id_ = 0;
    qint64 person_id_ = 0;
    qint64 counterparty_id_ = 0;
    bool written_ = false;
};

inline TForm43* Form43 = nullptr;
