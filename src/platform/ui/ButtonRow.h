#pragma once

#include <QString>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace ui {

class Form;

// The buttons along the bottom of a list or a document: the window's own at the left, then
// the spare width, then printing and the closing button at the right end. Each button is made
// when it is named here, with its component name; Tab visits them as they stand, left to
// right.
class ButtonRow {
public:
    explicit ButtonRow(Form& form) : form_(form) {}

    ButtonRow& add(QPushButton*& button, const char* name);     // "Добавить"
    ButtonRow& edit(QPushButton*& button, const char* name);    // "Изменить"
    ButtonRow& remove(QPushButton*& button, const char* name);  // "Удалить"
    ButtonRow& left(QPushButton*& button, const char* name, const QString& caption);
    ButtonRow& left(QWidget* widget);
    ButtonRow& right(QPushButton*& button, const char* name, const QString& caption);
    // A right one that Enter presses: an editor's "Записать", a picker's "Выбрать".
    ButtonRow& accept(QPushButton*& button, const char* name,
                      const QString& caption = QStringLiteral("Записать"));
    // The rightmost button, the one Esc presses.
    ButtonRow& exit(QPushButton*& button, const char* name,
                    const QString& caption = QStringLiteral("Выход"));
    // The closing button of an editor: "Отмена".
    ButtonRow& cancel(QPushButton*& button, const char* name);

    QHBoxLayout* layout() const;

private:
    QPushButton* make(QPushButton*& button, const char* name, const QString& caption);

    Form& form_;
    std::vector<QWidget*> left_;
    std::vector<QWidget*> right_;
    QPushButton* exit_ = nullptr;
};

}  // namespace ui
