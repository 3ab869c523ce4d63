/*
 * Tests ui::NumberBox: what typing lets in, how its text is judged a number and its value, and
 * ui::checkNumbers, which reports the first box that is not a number. Gestures from Gestures.h
 * type as a user would, and ScriptedMessages answers the error box.
 */
#include "Gestures.h"
#include "Scripted.h"

#include <gtest/gtest.h>
#include <ui/Layout.h>
#include <ui/NumberBox.h>

namespace {

TEST(NumberBoxTest, TypingLetsThroughOnlyWhatANumberIsMadeOf)
{
    struct Case {
        ui::NumberBox::Kind kind;
        QString typed;
        QString kept;
    };
    // Decimal keeps digits, commas and points and drops letters, spaces and the minus. It does
    // this even when the result, "12,.3", is not a number. Whole keeps digits only.
    for (const Case& c : {Case{ui::NumberBox::Decimal, "1a2,b.3 -", "12,.3"},
                          Case{ui::NumberBox::Decimal, "длина 15", "15"},
                          Case{ui::NumberBox::Whole, "1,2.a3", "123"}}) {
        ui::NumberBox box;
        box.setKind(c.kind);
        gestures::type(&box, c.typed);
        EXPECT_EQ(box.text(), c.kept) << c.typed.toStdString();
    }
}

TEST(NumberBoxTest, TellsNumbersFromTextThatIsNot)
{
    struct Case {
        QString text;
        bool number;
        double value;
    };
    // Empty text counts as the number 0, outer spaces are ignored, and a leading comma reads as
    // 0.5. Two separators or an inner space make the text not a number, with value 0.
    for (const Case& c :
         {Case{"", true, 0}, Case{"12", true, 12}, Case{"12,5", true, 12.5}, Case{"0.5", true, 0.5},
          Case{" 7 ", true, 7}, Case{",5", true, 0.5}, Case{",,", false, 0}, Case{",", false, 0},
          Case{"1.2.3", false, 0}, Case{"1,2.3", false, 0}, Case{"1 5", false, 0}}) {
        ui::NumberBox box;
        box.setText(c.text);
        EXPECT_EQ(box.holdsNumber(), c.number) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(box.value(), c.value) << c.text.toStdString();
    }
}

TEST(NumberBoxTest, CheckNamesTheFirstBoxThatIsNotANumber)
{
    ScriptedMessages messages;
    // The previous runner is kept and put back at the end.
    ui::MessageRunner* previous = ui::setMessageRunner(&messages);
    QWidget window;
    auto* price = ui::make<ui::NumberBox>(&window, "Edit3");
    auto* weight = ui::make<ui::NumberBox>(&window, "Edit6");
    // Each box sits beside its label in a form layout, and the message names the box by that
    // label's text.
    window.setLayout(ui::form({{ui::label(&window, "Label1", "Цена"), price},
                               {ui::label(&window, "Label2", "Масса"), weight}}));
    gestures::type(price, "12,5");
    gestures::type(weight, "1.2.3");

    // Only the first box that fails is reported. Price holds 12,5, so the box names Масса and
    // quotes its text.
    messages.expect("В поле «Масса» должно быть число, а не «1.2.3».", ui::mrOk, "Ошибка");
    EXPECT_FALSE(ui::checkNumbers({price, weight}));
    // typeOver replaces the text. 1.2 is a number, so the second check passes without a box, and
    // only one box is shown in all.
    gestures::typeOver(weight, "1.2");
    EXPECT_TRUE(ui::checkNumbers({price, weight}));

    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(messages.shown().size(), 1u);
    ui::setMessageRunner(previous);
}

}  // namespace
