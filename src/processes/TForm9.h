#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QLineEdit;
class QPushButton;

// One operation type. Tag 1: a new type; 2: an existing one.
class TForm9 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { New = 1, Existing = 2 };

    explicit TForm9(QWidget* parent = nullptr);

    // Each returns once the editor closes, true when the type was saved; the caller
    // refreshes its list. A new type starts with the description typed last.
    bool openNew();
    bool openExisting(qint64 id, const QString& caption, const QString& description);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();
    void FormActivate() override;

private:
    EditedRow edited_;
    bool edit();

    qint64 type_id_ = 0;
    bool saved_ = false;
};

inline TForm9* Form9 = nullptr;
