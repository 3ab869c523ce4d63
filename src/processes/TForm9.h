#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;

// One operation type. Tag 1: a new type; 2: the current type of the list.
class TForm9 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();
    void FormActivate() override;
};

inline TForm9* Form9 = nullptr;
