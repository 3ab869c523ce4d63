/*
 * ButtonRow makes each button on the form as soon as it is named, stores it in the caller's
 * pointer and files it as left, right or exit. accept and exit also register the button with the
 * form as its default or cancel button. layout() then places the groups and chains the Tab order.
 */
#include "ButtonRow.h"

#include "Form.h"
#include "Layout.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton* ButtonRow::make(QPushButton*& button, const char* name, const QString& caption)
{
    button = ui::make<QPushButton>(&form_, name, caption);
    return button;
}

ButtonRow& ButtonRow::add(QPushButton*& button, const char* name)
{
    return left(button, name, QStringLiteral("Добавить"));
}

ButtonRow& ButtonRow::edit(QPushButton*& button, const char* name)
{
    return left(button, name, QStringLiteral("Изменить"));
}

ButtonRow& ButtonRow::remove(QPushButton*& button, const char* name)
{
    return left(button, name, QStringLiteral("Удалить"));
}

ButtonRow& ButtonRow::left(QPushButton*& button, const char* name, const QString& caption)
{
    return left(make(button, name, caption));
}

ButtonRow& ButtonRow::left(QWidget* widget)
{
    left_.push_back(widget);
    return *this;
}

ButtonRow& ButtonRow::right(QPushButton*& button, const char* name, const QString& caption)
{
    right_.push_back(make(button, name, caption));
    return *this;
}

ButtonRow& ButtonRow::accept(QPushButton*& button, const char* name, const QString& caption)
{
    right(button, name, caption);
    form_.setDefaultButton(button);
    return *this;
}

ButtonRow& ButtonRow::exit(QPushButton*& button, const char* name, const QString& caption)
{
    // Only one exit button is placed, after all the right ones.
    exit_ = make(button, name, caption);
    form_.setCancelButton(exit_);
    return *this;
}

ButtonRow& ButtonRow::cancel(QPushButton*& button, const char* name)
{
    return exit(button, name, QStringLiteral("Отмена"));
}

QHBoxLayout* ButtonRow::layout() const
{
    // Each call builds a new layout from the collected widgets.
    auto* box = new QHBoxLayout;
    for (QWidget* widget : left_)
        box->addWidget(widget);
    box->addStretch(1);
    for (QWidget* widget : right_)
        box->addWidget(widget);
    if (exit_)
        box->addWidget(exit_);
    // Tab goes left to right along the row, whatever order the buttons were named in.
    QWidget* previous = nullptr;
    for (int i = 0; i < box->count(); ++i) {
        QWidget* widget = box->itemAt(i)->widget();
        // The stretch item has no widget and is skipped, so the Tab chain jumps from the last left
        // button to the first right one.
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    return box;
}

}  // namespace ui
