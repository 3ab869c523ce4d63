#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QLineEdit;
class QPushButton;

// What the editor shows of a counterparty.
struct CounterpartyText {
    QString caption;
    QString fullCaption;
    QString inn;
    QString ogrn;
};

// The counterparty editor. Tag 1: a new counterparty; 0: an existing one.
class TForm14 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm14(QWidget* parent = nullptr);

    // Both refresh the shared counterparty list after a save.
    void openNew();
    void openExisting(qint64 id, const CounterpartyText& text);

    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* Button5;
    QPushButton* Button6;

    void Button5Click();
    void Button6Click();

private:
    EditedRow edited_;
    void edit(int mode, qint64 id, const CounterpartyText& text);

    qint64 counterparty_id = 0;
};

inline TForm14* Form14 = nullptr;
