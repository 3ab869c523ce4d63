/*
 * Drives the list widgets with key presses and clicks against a five-row query: SearchBox turning
 * typed text into a filter and arrows into row moves, DataGrid keeping its current row in step
 * with RecNo, LookupBox mapping keys to items, handlers installed with ui::on sending exceptions
 * to the error box, and style switching. Each message box a test causes must be expected in the
 * script, or TearDown fails the test.
 */
#include "DbFixture.h"
#include "Gestures.h"
#include "Scripted.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <db/Error.h>
#include <db/Query.h>
#include <stdexcept>
#include <ui/DataGrid.h>
#include <ui/Form.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/SearchBox.h>
#include <ui/Styles.h>

namespace {

// Five parts: two names start with "уг" in different case, one holds an apostrophe, quantities
// include zero, a negative and 1000, and one date is null.
const char* kParts =
    "select * from (values (1, 'Уголок 50х5'::varchar(254), 12.5::numeric(28,6), "
    "'2024-01-15'::date), (2, 'уголок 63х6', 0, '2024-02-01'), (3, 'Швеллер 10', 3, null), "
    "(4, 'O''Brien', -1.5, '2023-12-31'), (5, 'Лист', 1000, '2024-03-01')) "
    "as t(id, name, qty, d) order by id";

// A list window in miniature: a search box above a grid, both on one query, and a default
// button. Message boxes go through the script and must all be expected.
class TestList : public ui::Form {
public:
    // Children are created by name under the form and stacked top to bottom, with Button1 as what
    // Enter presses.
    TestList() : ui::Form(QStringLiteral("FormTestList"))
    {
        Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
        DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
        Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Выбрать"));
        setLayout(ui::column({Edit1, DBGridEh1, Button1}));
        setDefaultButton(Button1);
    }

    ui::SearchBox* Edit1;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
};

class WidgetsTest : public DbTest {
protected:
    // Opens kParts before each test and routes message boxes to the script until TearDown.
    void SetUp() override
    {
        DbTest::SetUp();
        previousMessages_ = ui::setMessageRunner(&messages);
        query = std::make_unique<db::Query>(&connection());
        query->setSQL(kParts);
        query->Open();
    }

    void TearDown() override
    {
        EXPECT_TRUE(messages.allAnswered()) << messages.pending().join(" | ").toStdString();
        ui::setMessageRunner(previousMessages_);
        query.reset();
        DbTest::TearDown();
    }

    // Zero-based, so one less than RecNo.
    static int gridRow(const ui::DataGrid& grid) { return grid.currentIndex().row(); }

    ScriptedMessages messages;
    std::unique_ptr<db::Query> query;

private:
    ui::MessageRunner* previousMessages_ = nullptr;
};

TEST_F(WidgetsTest, SearchBoxFiltersByPrefixAndArrowsMoveTheList)
{
    TestList list;
    list.DBGridEh1->addColumn("name", QStringLiteral("Наименование"));
    list.DBGridEh1->setQuery(query.get());
    list.Edit1->attach(query.get(), "name");
    list.show();

    gestures::type(list.Edit1, QStringLiteral("уг"));
    // Only "уголок 63х6" matches "уг" by case, yet two rows remain, so the filter's like ignores
    // case.
    EXPECT_EQ(query->Filter(), "name like 'уг%'");
    EXPECT_TRUE(query->Filtered());
    EXPECT_EQ(list.DBGridEh1->visibleRowCount(), 2);

    // Arrows pressed in the box move the query within the filtered rows and the grid follows,
    // while the typed text stays.
    QTest::keyClick(list.Edit1, Qt::Key_Down);
    EXPECT_EQ(query->RecNo(), 2);
    EXPECT_EQ(gridRow(*list.DBGridEh1), 1);
    QTest::keyClick(list.Edit1, Qt::Key_Down);
    EXPECT_EQ(query->RecNo(), 2) << "Down on the last row stays there";
    QTest::keyClick(list.Edit1, Qt::Key_Up);
    QTest::keyClick(list.Edit1, Qt::Key_Up);
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(gridRow(*list.DBGridEh1), 0);
    EXPECT_EQ(list.Edit1->text(), QStringLiteral("уг"));

    // Clearing the box switches the filter off and all five rows return.
    gestures::erase(list.Edit1);
    EXPECT_FALSE(query->Filtered());
    EXPECT_EQ(list.DBGridEh1->visibleRowCount(), 5);
    list.hide();
}

TEST_F(WidgetsTest, SearchBoxTakesOnlyTypedCharactersAndBackspace)
{
    ui::SearchBox box;
    box.attach(query.get(), "name");
    box.show();
    gestures::type(&box, QStringLiteral("шве"));
    ASSERT_EQ(box.cursorPosition(), 3);

    // Cursor moves, Delete, paging and F2 are swallowed: text and cursor stay put.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right, Qt::Key_End, Qt::Key_Delete,
                        Qt::Key_PageUp, Qt::Key_F2}) {
        QTest::keyClick(&box, key);
        EXPECT_EQ(box.text(), QStringLiteral("шве")) << key;
        EXPECT_EQ(box.cursorPosition(), 3) << key;
    }
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(box.hasSelectedText());

    // Backspace drops the last character and filters again; "шв%" leaves only "Швеллер 10".
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("шв"));
    EXPECT_EQ(query->Filter(), "name like 'шв%'");
    EXPECT_EQ(query->RecordCount(), 1);
}

TEST_F(WidgetsTest, SearchBoxQuotesTheTypedText)
{
    ui::SearchBox box;
    box.attach(query.get(), "name");
    gestures::type(&box, "o'b");
    // The typed apostrophe is doubled inside the literal; "O'Brien" matches without regard to
    // case.
    EXPECT_EQ(query->Filter(), "name like 'o''b%'");
    ASSERT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(query->FieldByName("id").asInt(), 4);
    // A second apostrophe matches nothing, and the query then has no current row.
    gestures::type(&box, "'");
    EXPECT_EQ(query->RecordCount(), 0);
    EXPECT_EQ(query->RecNo(), 0);
}

TEST_F(WidgetsTest, SearchBoxAnywhereAndArrowsOnly)
{
    ui::SearchBox box;
    // Anywhere matches at any position, and "х" is in two names; with ArrowsOnly, Home reaches the
    // box and moves its cursor while Down still moves the query.
    box.attach(query.get(), "name", ui::SearchBox::Anywhere, ui::SearchBox::ArrowsOnly);
    box.show();
    gestures::type(&box, QStringLiteral("х"));
    EXPECT_EQ(query->RecordCount(), 2);
    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(box.cursorPosition(), 0) << "other keys go on to the box";
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(query->RecNo(), 2);
}

TEST_F(WidgetsTest, EnterInTheSearchBoxPressesTheDefaultButton)
{
    TestList list;
    list.Edit1->attach(query.get(), "name");
    int pressed = 0;
    QObject::connect(list.Button1, &QPushButton::clicked, [&] { ++pressed; });
    list.show();
    list.Edit1->setFocus();
    // Return in the box clicks the form's default button exactly once.
    QTest::keyClick(list.Edit1, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    list.hide();
}

TEST_F(WidgetsTest, SearchOnAMissingColumnShowsTheError)
{
    ui::SearchBox box;
    // "marka" is not a column of kParts; typing shows an error naming it and leaves the query
    // unfiltered.
    box.attach(query.get(), "marka");
    messages.expect({}, ui::mrOk, QStringLiteral("Ошибка"));
    gestures::type(&box, "a");
    EXPECT_TRUE(messages.lastText().contains("marka")) << messages.lastText().toStdString();
    EXPECT_EQ(query->RecordCount(), 5);
}

TEST_F(WidgetsTest, GridCurrentRowAndRecNoAgreeBothWays)
{
    ui::DataGrid grid;
    grid.addColumn("id", "№");
    grid.addColumn("qty", QStringLiteral("Количество"));
    grid.addColumn("d", QStringLiteral("Дата"));
    grid.setQuery(query.get());
    grid.show();
    EXPECT_EQ(gridRow(grid), 0);

    // RecNo 3 puts the grid on row 2, and choosing row 4 in the grid makes RecNo 5.
    query->setRecNo(3);
    EXPECT_EQ(gridRow(grid), 2);
    grid.setCurrentIndex(grid.model()->index(4, 1));
    EXPECT_EQ(query->RecNo(), 5);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(query->RecNo(), 4);
    EXPECT_EQ(query->FieldByName("id").asInt(), 4);

    // qty DESC orders ids 5, 1, 3, 2, 4; the current row follows id 4 to the bottom and the grid
    // row stays RecNo - 1.
    query->setSort("qty DESC");
    EXPECT_EQ(query->FieldByName("id").asInt(), 4);
    EXPECT_EQ(gridRow(grid), query->RecNo() - 1);
    EXPECT_EQ(grid.cellText(gridRow(grid), "id"), "4");
    EXPECT_EQ(grid.cellText(0, "qty"), "1000");
    EXPECT_EQ(grid.cellText(1, "qty"), "12,5");
    EXPECT_EQ(grid.cellText(1, "d"), "15.01.2024");

    // Closing empties the grid; reopening refills it.
    query->Close();
    EXPECT_EQ(grid.visibleRowCount(), 0);
    query->Open();
    query->setRecNo(2);
    EXPECT_EQ(grid.visibleRowCount(), 5);
    EXPECT_EQ(gridRow(grid), 1);
    EXPECT_EQ(grid.cellText(1, "id"), query->FieldByName("id").asString());

    // With no row left RecNo is 0 and the grid selects nothing.
    query->setFilter("id>100");
    query->setFiltered(true);
    EXPECT_EQ(grid.visibleRowCount(), 0);
    EXPECT_EQ(query->RecNo(), 0);
    EXPECT_FALSE(grid.selectionModel()->hasSelection());
}

// A window that reacts to the current row (a total, a detail list) reads the grid as the
// user now sees it, also when the query was opened again on other columns.
TEST_F(WidgetsTest, GridShowsTheNewResultWhenTheCurrentRowIsAnnounced)
{
    ui::DataGrid grid;
    grid.addColumn("id", "№");
    grid.addColumn("name", QStringLiteral("Наименование"));
    grid.setQuery(query.get());
    QStringList seen;
    // Fires for each new current row; recNo 0 means none and is skipped.
    QObject::connect(query.get(), &db::Query::currentChanged, [&](int recNo) {
        if (recNo > 0)
            seen << grid.cellText(recNo - 1, "id") + " " + grid.cellText(recNo - 1, "name");
    });
    query->Close();
    // Columns swapped and values new; the grid finds them by name.
    query->setSQL("select 'Круг 20' as name, 7 as id");
    query->Open();
    // A single announcement with a row, made when the grid already shows the new result.
    EXPECT_EQ(seen, QStringList({QStringLiteral("7 Круг 20")}));
}

TEST_F(WidgetsTest, LookupKeyValueWithMinusOneForNone)
{
    ui::LookupBox box;
    QList<qint64> announced;
    QObject::connect(&box, &ui::LookupBox::keyValueChanged, [&](qint64 k) { announced << k; });
    box.setListSource(query.get(), "id", "name");
    // -1 means nothing chosen, with empty text.
    EXPECT_EQ(box.KeyValue(), -1);
    EXPECT_EQ(box.Text(), QString());
    EXPECT_EQ(box.count(), 5);

    box.setKeyValue(3);
    EXPECT_EQ(box.KeyValue(), 3);
    EXPECT_EQ(box.Text(), QStringLiteral("Швеллер 10"));
    box.setKeyValue(-1);
    EXPECT_EQ(box.KeyValue(), -1);
    EXPECT_EQ(box.Text(), QString());
    // An unknown key also reads as -1; announcements come only on a change, so 99 adds none after
    // -1.
    box.setKeyValue(99);
    EXPECT_EQ(box.KeyValue(), -1);
    EXPECT_EQ(announced, QList<qint64>({3, -1}));

    // Items follow the query's order: index 1 is id 2.
    box.setCurrentIndex(1);
    EXPECT_EQ(box.KeyValue(), 2);
    // Sorting again reorders the items but keeps the chosen key.
    query->setSort("name");
    EXPECT_EQ(box.KeyValue(), 2) << "a new order keeps the choice";
    EXPECT_EQ(box.itemText(0), "O'Brien");
}

// The list behind a lookup is refreshed by closing and opening it: the choice stays.
TEST_F(WidgetsTest, LookupKeepsItsKeyWhenTheListIsReopened)
{
    ui::LookupBox box;
    box.setListSource(query.get(), "id", "name");
    box.setKeyValue(4);
    // While the list is closed the box has no items and reads -1, yet it chooses 4 again once the
    // list reopens.
    query->Close();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.KeyValue(), -1);
    query->Open();
    EXPECT_EQ(box.KeyValue(), 4);
    EXPECT_EQ(box.Text(), "O'Brien");

    query->Close();
    // A key set while closed is applied when the list opens.
    box.setKeyValue(2);
    query->Open();
    EXPECT_EQ(box.KeyValue(), 2) << "a key set while the list was closed";
}

TEST_F(WidgetsTest, HandlerExceptionsGoToTheErrorBoxAndEndTheHandler)
{
    QPushButton button;
    bool after = false;
    // ui::on catches what the slot throws: the message goes to an error box and the rest of the
    // handler does not run.
    ui::on(&button, &QPushButton::clicked, &button, [&] {
        throw db::Error(QStringLiteral("ОШИБКА: нет связи"), "08S01");
        after = true;
    });
    messages.expect(QStringLiteral("ОШИБКА: нет связи"), ui::mrOk, QStringLiteral("Ошибка"));
    button.click();
    EXPECT_FALSE(after);

    QPushButton other;
    // A std::runtime_error is shown the same way, by its what() text.
    ui::on(&other, &QPushButton::clicked, &other, [] { throw std::runtime_error("сбой"); });
    messages.expect(QStringLiteral("сбой"), ui::mrOk, QStringLiteral("Ошибка"));
    other.click();
}

TEST_F(WidgetsTest, UnknownStyleShowsAnErrorAndKeepsTheCurrentStyle)
{
    EXPECT_TRUE(ui::availableStyleNames().contains("Onyx Blue"));
    EXPECT_TRUE(ui::availableStyleNames().contains("Fusion", Qt::CaseInsensitive));

    // Applying a known style changes palette and QStyle; both are recorded to compare after the
    // failed attempt.
    ASSERT_TRUE(ui::applyStyle("Onyx Blue"));
    EXPECT_EQ(ui::activeStyleName(), "Onyx Blue");
    QColor window = QApplication::palette().color(QPalette::Window);
    QString styleName = QApplication::style()->name();

    // An unknown name shows an error quoting it and returns false, leaving name, palette and
    // QStyle as they were.
    messages.expect(QStringLiteral("Стиль «Нет такого» не найден"), ui::mrOk,
                    QStringLiteral("Ошибка"));
    EXPECT_FALSE(ui::applyStyle(QStringLiteral("Нет такого")));
    EXPECT_EQ(ui::activeStyleName(), "Onyx Blue");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), window);
    EXPECT_EQ(QApplication::style()->name(), styleName);

    // Style names are accepted in any case.
    EXPECT_TRUE(ui::applyStyle("fusion"));
    EXPECT_EQ(ui::activeStyleName().toLower(), "fusion");
    // Puts back the default style, which is application-wide, so later tests start from it.
    EXPECT_TRUE(ui::applyStyle(ui::defaultStyleName()));
}

}  // namespace
