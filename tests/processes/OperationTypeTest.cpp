/*
 * Drives the operation-type list window (TForm8) and its editor (TForm9) from the main menu, and
 * checks both the grid and the database. Each step first registers a script for the modal it
 * expects and then makes the call that opens it, so the script runs while that window is up;
 * dialogs opened from inside a modal get nested expectations. The first test adds, renames and
 * deletes a type, and shows that a type in use is refused. The second opens the list in pick mode
 * and checks that the list is reset after a choice, a cancel or a thrown exception.
 */
#include "AppFixture.h"
#include "Gestures.h"

#include <app/TForm1.h>
#include <processes/TForm8.h>
#include <processes/TForm9.h>

#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <optional>
#include <stdexcept>
#include <ui/SearchBox.h>

using gestures::type;

namespace {

// All set-up comes from DemoAppTest; the fixture only names the test group.
class OperationTypeTest : public DemoAppTest {};

TEST_F(OperationTypeTest, SearchAddEditAndDelete)
{
    // This script runs when the N6Click at the end of the test opens the list, and everything up
    // to the closing Button4 happens inside it.
    modals.expect<TForm8>("Form8", [&](TForm8& types) {
        EXPECT_EQ(types.DBGrid1->columnTitles(), QStringList({"Операции", "Описание"}));
        // With "СВ" in the search box, only the two captions that contain it stay in the grid.
        type(types.Edit1, "СВ");
        EXPECT_EQ(columnTexts(*types.DBGrid1, "s_caption"), QStringList({"СВАРКА", "СВЕРЛЕНИЕ"}));
        // Clears the search so the grid lists every type again before one is added.
        gestures::erase(types.Edit1);

        modals.expect<TForm9>("Form9", [&](TForm9& editor) {
            EXPECT_EQ(editor.Caption(), "Ведение оераций");
            // The first click has both fields empty, so it must raise this error; registering it
            // first answers the message box with OK.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            editor.Button1->click();
            // The caption is typed with spaces around it, and the Locate that follows looks for
            // the bare name, so the saved caption must come out trimmed.
            type(editor.Edit1, " ШЛИФОВКА ");
            // The apostrophe must survive the save; the edit step reads the description back
            // unchanged.
            gestures::typeOver(editor.Edit2, "Снятие заусенцев 'вручную'");
            editor.Button1->click();
        });
        // Button1 opens the empty editor for a new type, which runs the script registered just
        // above.
        types.Button1->click();
        // Locate also makes this row current, and the double click further on edits the current
        // row; without the row, the rest of the test has nothing to act on.
        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "ШЛИФОВКА"));

        modals.expect<TForm9>("Form9", [&](TForm9& editor) {
            EXPECT_EQ(editor.Edit2->text(), "Снятие заусенцев 'вручную'");
            gestures::typeOver(editor.Edit1, "ЗАЧИСТКА");
            editor.Button1->click();
        });
        // Opens the editor on the current row with its saved values in place, then renames
        // ШЛИФОВКА to ЗАЧИСТКА.
        gestures::doubleClickCurrentRow(*types.DBGrid1);
        EXPECT_TRUE(columnTexts(*types.DBGrid1, "s_caption").contains("ЗАЧИСТКА"));

        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "ЗАЧИСТКА"));

        // The delete confirmation is answered Yes, so the row must leave the grid.
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        types.Button3->click();
        EXPECT_FALSE(columnTexts(*types.DBGrid1, "s_caption").contains("ЗАЧИСТКА"));

        // A type that operations use stays.
        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "РЕЗКА"));
        // Two messages in a row: the confirmation, answered Yes, then the refusal, answered OK;
        // the row stays.
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        messages.expect("Операцию нельзя удалить: она входит в техпроцессы.", ui::mrOk, "Ошибка");
        types.Button3->click();
        EXPECT_TRUE(columnTexts(*types.DBGrid1, "s_caption").contains("РЕЗКА"));
        types.Button4->click();
    });
    // Opens the list, which runs everything scripted above.
    Form1->N6Click();
    // ШЛИФОВКА was renamed and ЗАЧИСТКА deleted, so neither caption may be left in the table.
    EXPECT_EQ(number("select count(*) from mnf_operation.operation_type "
                     "where s_caption in ('ШЛИФОВКА', 'ЗАЧИСТКА')"),
              0);
    // Closing the window must also close the dataset behind it.
    EXPECT_FALSE(DataModule6->operation_type->Active());
}

// The list opened for a pick comes back to the menu as it was, whatever way the pick
// ended: its whole list, its search box shown and empty, its own buttons.
TEST_F(OperationTypeTest, TypePickGivesTheListBackHoweverItEnds)
{
    // Wraps an ending: it checks the pick layout (add and delete hidden, Button2 the default),
    // searches "СВ" down to 2 rows, and then runs the ending it was given.
    auto searchAnd = [this](std::function<void(TForm8&)> end) {
        return [this, end](TForm8& types) {
            EXPECT_FALSE(types.Button1->isVisible());
            EXPECT_FALSE(types.Button3->isVisible());
            EXPECT_TRUE(types.Button2->isDefault());
            type(types.Edit1, "СВ");
            EXPECT_EQ(types.DBGrid1->visibleRowCount(), 2);
            end(types);
        };
    };
    // Registers the wrapped script and calls pick in operation mode. The optional it returns holds
    // the chosen type, or nothing when no type was chosen.
    auto pick = [&](std::function<void(TForm8&)> end) {
        modals.expect<TForm8>("Form8", searchAnd(std::move(end)));
        return Form8->pick(TForm8::ForOperation);
    };
    // Checks that the list is reset after a pick. The dataset is closed and unfiltered, and a list
    // opened from the menu has Tag 0, all 6 rows, an empty visible search, its add button as
    // default and Button2 labelled for editing again.
    auto menuShowsEverything = [&] {
        EXPECT_FALSE(DataModule6->operation_type->Active());
        EXPECT_FALSE(DataModule6->operation_type->Filtered());
        modals.expect<TForm8>("Form8", [&](TForm8& types) {
            EXPECT_EQ(types.Tag, 0);
            EXPECT_EQ(types.DBGrid1->visibleRowCount(), 6);
            EXPECT_TRUE(types.Edit1->isVisible());
            EXPECT_EQ(types.Edit1->text(), "");
            EXPECT_TRUE(types.Button1->isVisible());
            EXPECT_TRUE(types.Button1->isDefault());
            EXPECT_EQ(types.Button2->text(), "Изменить");
            types.Button4->click();
        });
        Form1->N6Click();
    };

    // Locate works inside the filtered list; Button2 then returns the current row as the choice.
    std::optional<PickedOperationType> picked = pick([](TForm8& types) {
        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "СВЕРЛЕНИЕ"));
        types.Button2->click();
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->caption, "СВЕРЛЕНИЕ");
    // The returned id must be the row's real key, read back from the database.
    EXPECT_EQ(picked->id,
              number("select id from mnf_operation.operation_type "
                     "where s_caption='СВЕРЛЕНИЕ'"));
    menuShowsEverything();

    // Closing with Button4 chooses nothing, so pick returns an empty optional.
    EXPECT_FALSE(pick([](TForm8& types) { types.Button4->click(); }).has_value());
    menuShowsEverything();

    // Hides the window and throws while the search is still applied. pick must let the exception
    // through, and the list must still come back reset.
    modals.expect<TForm8>("Form8", searchAnd([](TForm8& types) {
                              types.hide();
                              throw std::runtime_error("связь с сервером потеряна");
                          }));
    EXPECT_THROW(Form8->pick(TForm8::ForOperation), std::runtime_error);
    menuShowsEverything();
}

}  // namespace
