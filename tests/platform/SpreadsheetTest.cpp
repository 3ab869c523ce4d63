// Any list's grid saved as an .xlsx file and read back.
#include "DbFixture.h"
#include "Scripted.h"
#include "SpreadsheetFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <db/Query.h>
#include <stdexcept>
#include <ui/DataGrid.h>
#include <ui/Form.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/Spreadsheet.h>

namespace {

// The four rows the fixture's grid shows, in id order: names with non-ASCII text and guillemets, a
// fractional, a whole, a negative and a zero quantity, and dates and moments that are partly null,
// so text, number, date, moment and empty cells all appear.
const char* kStock =
    "select * from (values (1, 'Уголок 50х5'::varchar(254), 12.5::numeric(28,6), "
    "'2024-01-15'::date, '2024-01-15 08:30:00'::timestamp), "
    "(2, 'Швеллер «10»', 3, null, null), (3, 'Лист', -1.25, '2023-12-31', null), "
    "(4, 'Труба', 0, '2024-03-01', null)) as t(id, name, qty, d, moment) order by id";

// Each test gets kStock open in a window whose single grid has five captioned columns with pixel
// widths; SetUp swaps in the scripted message runner and a replaceable file-name asker, and
// TearDown puts both back.
class SpreadsheetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // setMessageRunner returns the runner it replaces, kept for TearDown; until then every
        // message box goes to the script instead of waiting for a user.
        previousMessages_ = ui::setMessageRunner(&messages);
        previousAsker_ = ui::askSpreadsheetPath;
        query = std::make_unique<db::Query>(&connection());
        query->setSQL(kStock);
        query->Open();
        window = std::make_unique<ui::Form>(QStringLiteral("FormStock"));
        window->setCaption(QStringLiteral("Склад ТМЦ (36)"));
        grid = ui::make<ui::DataGrid>(window.get(), "DBGridEh1");
        grid->addColumn("id", QStringLiteral("Код"), 40);
        grid->addColumn("name", QStringLiteral("Наименование"), 210);
        grid->addColumn("qty", QStringLiteral("Кол-во"), 70);
        grid->addColumn("d", QStringLiteral("Дата"), 90);
        grid->addColumn("moment", QStringLiteral("Заведен"), 140);
        grid->setQuery(query.get());
        window->setLayout(ui::column({grid}));
    }

    void TearDown() override
    {
        // Fails the test if a message the script expected was never shown, listing the ones still
        // pending.
        EXPECT_TRUE(messages.allAnswered()) << messages.pending().join(" | ").toStdString();
        ui::setMessageRunner(previousMessages_);
        ui::askSpreadsheetPath = previousAsker_;
        // The window, and with it the grid bound to the query, goes before the query it reads.
        window.reset();
        query.reset();
        DbTest::TearDown();
    }

    // The user asks for the file with Ctrl+E in the grid and names it `answer`.
    QString pressCtrlE(const QString& answer)
    {
        QString suggested;
        // Stands in for the save dialog: records the suggested path and returns answer as if the
        // user had typed it; an empty answer is a declined dialog.
        ui::askSpreadsheetPath = [&](QWidget*, const QString& offered) {
            suggested = offered;
            return answer;
        };
        // Only the first call shows the window; later calls find it already active.
        if (!window->isVisible()) {
            window->show();
            // A shortcut answers only in the active window.
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
        // The path offered to the dialog; it stays empty if the shortcut never reached the asker.
        return suggested;
    }

    // Every file the tests write lands here and is removed with the fixture.
    QTemporaryDir dir;
    ScriptedMessages messages;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<ui::Form> window;
    ui::DataGrid* grid = nullptr;

private:
    ui::MessageRunner* previousMessages_ = nullptr;
    ui::SpreadsheetPathAsker previousAsker_;
};

TEST_F(SpreadsheetTest, TheGridAsShownWithValuesAWorkbookComputesWith)
{
    // What the user did to the list: a column hidden, one dragged first, filtered, sorted.
    grid->setColumnVisible("id", false);
    // Hidden "Код" still holds visual position 0, so position 3 is "Дата"; moving it to 0 gives
    // the header order checked below.
    grid->horizontalHeader()->moveSection(3, 0);  // "Дата" before "Наименование"
    // qty<>0 drops "Труба", and qty DESC puts 12.5, 3 and -1.25 in rows 2 to 4.
    query->setFilter("qty<>0");
    query->setFiltered(true);
    query->setSort("qty DESC");

    const QString path = dir.filePath("stock.xlsx");
    ASSERT_TRUE(ui::saveSpreadsheet(*grid, path));
    SpreadsheetFile sheet(path);

    EXPECT_EQ(sheet.row(1), QStringList({"Дата", "Наименование", "Кол-во", "Заведен"}));
    struct Row {
        int row;
        QDate date;
        const char* name;
        const char* qty;
    };
    for (const Row& r :
         {Row{2, QDate(2024, 1, 15), "Уголок 50х5", "12.5"}, Row{3, QDate(), "Швеллер «10»", "3"},
          Row{4, QDate(2023, 12, 31), "Лист", "-1.25"}}) {
        SCOPED_TRACE(r.row);
        const QString n = QString::number(r.row);
        EXPECT_EQ(sheet.date("A" + n), r.date);
        EXPECT_EQ(sheet.has("A" + n), r.date.isValid()) << "an empty date is an empty cell";
        // A name is written as a text cell and a quantity as a number cell.
        EXPECT_FALSE(sheet.cell("B" + n).number);
        EXPECT_EQ(sheet.text("B" + n), QString::fromUtf8(r.name));
        EXPECT_TRUE(sheet.cell("C" + n).number);
        EXPECT_EQ(sheet.text("C" + n), QString::fromUtf8(r.qty));
    }
    EXPECT_FALSE(sheet.has("A5")) << "the filtered row stays out";
    // A moment keeps its time of day: 08:30 is 0.354166... of a day.
    EXPECT_NEAR(sheet.cell("D2").value.toDouble(),
                QDate(2024, 1, 15).toJulianDay() - QDate(1899, 12, 30).toJulianDay() + 8.5 / 24,
                1e-6);
    EXPECT_TRUE(sheet.styles().contains("dd.mm.yyyy")) << sheet.styles().toStdString();
    // Widths follow the grid's: 90, 210, 70 and 140 pixels.
    EXPECT_LT(sheet.width(3), sheet.width(1));
    EXPECT_LT(sheet.width(1), sheet.width(4));
    EXPECT_LT(sheet.width(4), sheet.width(2));
    // 210/70 = 3, so column B must measure between 2.7 and 3.3 times column C.
    EXPECT_NEAR(sheet.width(2) / sheet.width(3), 210.0 / 70, 0.3);
}

// A price reads "1 234,50" on the screen and stays a number in the workbook, which shows it
// with kopecks and grouped thousands; a quantity stays as it is.
TEST_F(SpreadsheetTest, SumsStayNumbersShownWithKopecks)
{
    db::Query prices(&connection());
    prices.setSQL("select 1234.5::numeric as price, 1500::numeric as cnt");
    // A grid of its own under the fixture window, bound to its query before columns are added and
    // before the query opens.
    ui::DataGrid priced(window.get());
    priced.setQuery(&prices);
    priced.addColumn("price", QStringLiteral("Цена"), 80);
    priced.addColumn("cnt", QStringLiteral("Кол-во"), 60);
    prices.Open();
    // On screen the numeric gets a space between thousands, a decimal comma and two decimals,
    // while cnt keeps plain digits.
    EXPECT_EQ(priced.cellText(0, "price"), "1 234,50");
    EXPECT_EQ(priced.cellText(0, "cnt"), "1500");

    const QString path = dir.filePath("prices.xlsx");
    ASSERT_TRUE(ui::saveSpreadsheet(priced, path));
    SpreadsheetFile sheet(path);
    EXPECT_TRUE(sheet.cell("A2").number);
    // The cell holds the raw number with a dot; grouping and kopecks come from its style.
    EXPECT_EQ(sheet.text("A2"), "1234.5");
    // Style 0 is the default, so only the price column carries a number format.
    EXPECT_NE(sheet.cell("A2").style, 0);
    EXPECT_EQ(sheet.cell("B2").style, 0);
    EXPECT_TRUE(sheet.styles().contains("#,##0.00##")) << sheet.styles().toStdString();
    priced.setQuery(nullptr);
}

TEST_F(SpreadsheetTest, CtrlEAsksForTheFileAndSavesIt)
{
    // The grid owns one action that serves both Ctrl+E and its context menu.
    EXPECT_EQ(grid->spreadsheetAction()->text(), QStringLiteral("Сохранить в Excel"));
    EXPECT_TRUE(grid->actions().contains(grid->spreadsheetAction())) << "in the context menu";
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);

    // Declined: nothing written.
    const QString suggested = pressCtrlE(QString());
    EXPECT_TRUE(suggested.endsWith("Склад ТМЦ 36.xlsx")) << suggested.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A name without the extension gets it.
    pressCtrlE(dir.filePath("остатки"));
    ASSERT_TRUE(QFile::exists(dir.filePath("остатки.xlsx")));
    SpreadsheetFile sheet(dir.filePath("остатки.xlsx"));
    // With nothing changed by the user the export lists all five columns in the order they were
    // added.
    EXPECT_EQ(sheet.row(1), QStringList({"Код", "Наименование", "Кол-во", "Дата", "Заведен"}));
    EXPECT_EQ(sheet.text("B5"), QStringLiteral("Труба"));
    // A zero quantity is written as 0, not left blank.
    EXPECT_EQ(sheet.text("C5"), QStringLiteral("0"));
}

TEST_F(SpreadsheetTest, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing)
{
    // A folder that does not exist, so the file cannot be created.
    const QString path = dir.filePath("нет такой папки/stock.xlsx");
    // Called directly, saveSpreadsheet throws; Ctrl+E below meets the same failure and shows it.
    EXPECT_THROW(ui::saveSpreadsheet(*grid, path), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path));

    // One error box titled "Ошибка", answered with OK; its text is checked after the shortcut.
    messages.expect({}, ui::mrOk, QStringLiteral("Ошибка"));
    pressCtrlE(path);
    EXPECT_TRUE(messages.lastText().contains("stock.xlsx")) << messages.lastText().toStdString();
}

TEST_F(SpreadsheetTest, ALongExportShowsItsProgressAndCanBeCancelled)
{
    query->Close();
    // 100000 rows, more than the grid fetches at once; moment is null throughout.
    query->setSQL("select n as id, 'Позиция ' || n as name, n * 0.5 as qty, "
                  "date '2024-01-01' + (n % 365) as d, null::timestamp as moment "
                  "from generate_series(1, 100000) n");
    query->Open();
    // Saved whole while the grid still shows only its first screen.
    ASSERT_TRUE(query->readingRows());

    // Cancelled at the first look at the progress: no file, not a part of one.
    const QString cancelled = dir.filePath("отменено.xlsx");
    bool progressShown = false;
    // A zero-delay timer fires only when control reaches the event loop, which here happens inside
    // saveSpreadsheet while its progress dialog is up; the lambda cancels each progress dialog it
    // finds.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
                progressShown = true;
                progress->cancel();
            }
    });
    // A cancelled save returns false rather than throwing, and leaves no file behind.
    EXPECT_FALSE(ui::saveSpreadsheet(*grid, cancelled));
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(QFile::exists(cancelled));

    const QString all = dir.filePath("все.xlsx");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(ui::saveSpreadsheet(*grid, all));
    // Timing is printed for reference; nothing asserts on it.
    std::printf("100000 rows saved in %lld ms\n", clock.elapsed());
    SpreadsheetFile sheet(all);
    // Row 100001 is the last data row after the header; its quantity 100000 * 0.5 reads 50000.
    EXPECT_EQ(sheet.text("B100001"), QStringLiteral("Позиция 100000"));
    EXPECT_EQ(sheet.text("C100001"), QStringLiteral("50000"));
    EXPECT_FALSE(sheet.has("B100002"));
}

}  // namespace
