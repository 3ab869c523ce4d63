/*
 * Tests that the form builders place, name and label widgets and check numbers as the windows
 * need. Each test builds widgets on a form or a plain widget, hands them to a builder, installs
 * the layout it returns, then reads positions, texts, buddies, focus order and default buttons
 * back from the Qt objects. The number test installs ScriptedMessages as the message runner,
 * registers each expected refusal before the check that shows it, and restores the previous runner
 * at the end.
 */
#include "Scripted.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ui/ButtonRow.h>
#include <ui/Form.h>
#include <ui/Layout.h>
#include <ui/NumberBox.h>

namespace {

// What a row shows from left to right: names of widgets, "|" for the spare width.
QStringList onScreen(QHBoxLayout* row)
{
    QStringList items;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        // An item with no widget, such as the stretch between button groups, is written as "|", so
        // a test can see on which side of the spare width each button lands.
        items << (item->widget() ? item->widget()->objectName() : QStringLiteral("|"));
    }
    return items;
}

TEST(BuildersTest, ButtonRowNamesItsButtonsAndPutsTheClosingOneAtTheRightEnd)
{
    ui::Form form(QStringLiteral("FormRow"));
    QPushButton *add = nullptr, *remove = nullptr, *exit = nullptr, *print = nullptr;
    ui::ButtonRow buttons(form);
    // Made in the order named: the closing button before printing, as a window may have it.
    buttons.add(add, "Button1").remove(remove, "Button3").exit(exit, "Button4");
    buttons.right(print, "Button6", QStringLiteral("Печать"));
    QHBoxLayout* row = buttons.layout();
    form.setLayout(row);

    EXPECT_EQ(onScreen(row), QStringList({"Button1", "Button3", "|", "Button6", "Button4"}));
    EXPECT_EQ(add->text(), "Добавить");
    EXPECT_EQ(remove->text(), "Удалить");
    EXPECT_EQ(exit->text(), "Выход");
    EXPECT_EQ(print->text(), "Печать");
    // The row makes each button a child of the form under the given object name, which is why
    // findChild reaches the exit button.
    EXPECT_EQ(form.findChild<QPushButton*>("Button4"), exit);
    // Tab goes along the row as it stands, whatever order the buttons were made in.
    EXPECT_EQ(add->nextInFocusChain(), remove);
    EXPECT_EQ(remove->nextInFocusChain(), print);
    EXPECT_EQ(print->nextInFocusChain(), exit);

    int closed = 0;
    QObject::connect(exit, &QPushButton::clicked, [&] { ++closed; });
    // The expected single click shows that the form's reject is routed to the closing button's
    // clicked signal rather than just closing the dialog.
    static_cast<QDialog&>(form).reject();  // what Esc does
    EXPECT_EQ(closed, 1);
}

TEST(BuildersTest, FieldPairsPutTwoToARowAndAWideFieldOnARowOfItsOwn)
{
    QWidget group;
    auto* number = ui::make<QLineEdit>(&group, "DBEditEh1");
    auto* date = ui::make<QLineEdit>(&group, "DBEditEh2");
    auto* partner = ui::make<QLineEdit>(&group, "DBEditEh3");
    auto* note = ui::make<QLineEdit>(&group, "DBEditEh4");
    auto* ship = ui::make<QPushButton>(&group, "Button5", QStringLiteral("Отгрузить"));
    // Worked from the places checked below: labels sit in columns 0 and 2 and fields in 1 and 3;
    // Номер and Дата share row 0, Контрагент with its button in column 2 fills row 1 alone, and
    // Примечание with span 3 covers columns 1 to 3 of row 2.
    QGridLayout* grid = ui::fieldPairs({{"Label1", "Номер:", number},
                                        {"Label2", "Дата:", date},
                                        {"Label3", "Контрагент:", partner, ship},
                                        {"Label4", "Примечание:", note, nullptr, 3}},
                                       3);
    group.setLayout(grid);

    struct Place {
        QWidget* widget;
        int row, column, columnSpan;
    } const places[] = {
        {number, 0, 1, 1}, {date, 0, 3, 1}, {partner, 1, 1, 1}, {ship, 1, 2, 1}, {note, 2, 1, 3}};
    for (const Place& p : places) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(p.widget), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(QList<int>({row, column, columnSpan}),
                  QList<int>({p.row, p.column, p.columnSpan}))
            << p.widget->objectName().toStdString();
    }
    auto* label = group.findChild<QLabel*>("Label4");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Примечание:");
    EXPECT_EQ(label->buddy(), note);
    EXPECT_EQ(note->accessibleName(), "Примечание:");
    // Only the last field column takes the spare width.
    EXPECT_EQ(grid->columnStretch(3), 1);
}

// An editor: a label it keeps to change later, a check box with no label, "Записать" that
// Enter presses and "Отмена" that Esc presses.
TEST(BuildersTest, AnEditorKeepsItsOwnLabelAndSavesOnEnter)
{
    ui::Form form(QStringLiteral("FormEditor"));
    auto* price = ui::make<QLineEdit>(&form, "Edit1");
    auto* active = ui::make<QCheckBox>(&form, "CheckBox1", QStringLiteral("Активна"));
    auto* caption = ui::make<QLabel>(&form, "Label7", QStringLiteral("Цена:"));
    QPushButton *save = nullptr, *cancel = nullptr;
    ui::ButtonRow buttons(form);
    buttons.accept(save, "Button1").cancel(cancel, "Button2");
    // A null label leaves column 0 of that row empty, so the check box sits under the field column
    // with no caption.
    QGridLayout* grid = ui::fieldRows({{caption, price}, {nullptr, active}});
    QHBoxLayout* row = buttons.layout();
    form.setLayout(ui::column({grid, row}));

    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), caption);
    EXPECT_EQ(caption->buddy(), price);
    EXPECT_EQ(price->accessibleName(), "Цена:");
    EXPECT_EQ(grid->itemAtPosition(1, 0), nullptr);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), active);

    // The stretch comes first, so the accept and cancel buttons both sit at the right end.
    EXPECT_EQ(onScreen(row), QStringList({"|", "Button1", "Button2"}));
    EXPECT_EQ(save->text(), "Записать");
    EXPECT_EQ(cancel->text(), "Отмена");
    // Being the default button is what lets Enter press "Записать".
    EXPECT_TRUE(save->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    int closed = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++closed; });
    static_cast<QDialog&>(form).reject();
    EXPECT_EQ(closed, 1);
}

TEST(BuildersTest, NumbersFitTheirColumnOrTheBoundGiven)
{
    ScriptedMessages messages;
    ui::MessageRunner* previous = ui::setMessageRunner(&messages);
    QWidget window;
    auto* count = ui::make<ui::NumberBox>(&window, "Edit1");
    count->setKind(ui::NumberBox::Whole);
    auto* price = ui::make<ui::NumberBox>(&window, "Edit2");
    window.setLayout(ui::form({{ui::label(&window, "Label1", "Количество:"), count},
                               {ui::label(&window, "Label2", "Цена:"), price}}));
    // A caller's own refusal text, with %1 the field caption and %2 the typed text; it is passed
    // only with a bound, and a text that is not a number still gets the standard message.
    const char* own = "«%1»: «%2» — много";

    struct Case {
        const char* count;
        const char* price;
        double bound;         // 0: each box's column
        const char* refusal;  // "": fits
    } const cases[] = {
        {"2147483647", "99999999999,9999", 0, ""},
        {"2147483648", "1", 0, "Число в поле «Количество» слишком велико: «2147483648»."},
        {"1", "100000000000", 0, "Число в поле «Цена» слишком велико: «100000000000»."},
        {"1", "99999999999,99999", 0, "Число в поле «Цена» слишком велико: «99999999999,99999»."},
        {"100", "100", 100, ""},
        {"100", "100,5", 100, "«Цена»: «100,5» — много"},
        {"1..", "100000000000", 100, "В поле «Количество» должно быть число, а не «1..»."},
    };
    for (const Case& c : cases) {
        count->setText(c.count);
        price->setText(c.price);
        // An empty refusal text means the pair must pass with no message.
        bool fits = *c.refusal == 0;
        if (!fits)
            messages.expect(QString::fromUtf8(c.refusal), ui::mrOk, "Ошибка");
        bool checked = c.bound ? ui::checkNumbersFit({count, price}, c.bound, own)
                               : ui::checkNumbersFit({count, price});
        EXPECT_EQ(checked, fits) << c.count << " " << c.price;
    }
    // Fails if any expected refusal was never shown, listing those still pending.
    EXPECT_TRUE(messages.allAnswered()) << messages.pending().join(" | ").toStdString();
    ui::setMessageRunner(previous);
}

}  // namespace
