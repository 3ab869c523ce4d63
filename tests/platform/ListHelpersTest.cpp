/*
 * Tests db::QueryScope, Refresh, field literals and DataGrid bindings against a small table in the
 * DbFixture test database. SetUp creates list_helpers_stock with three rows: one with a quote in
 * its name and one with a null qty. It then prepares an unopened query over the table, and
 * TearDown releases that query before the base fixture tears down. The grid tests bind a DataGrid
 * to the query and check column validation on Open, cell alignment and which clicks press a cell
 * button.
 */
#include "DbFixture.h"

#include <QTest>
#include <db/Error.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <stdexcept>
#include <ui/DataGrid.h>

namespace {

const char* kStock = "select id, name, qty from list_helpers_stock order by id";

class ListHelpersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec("create table list_helpers_stock(id integer, name varchar(254), qty numeric)");
        exec("insert into list_helpers_stock values (1, 'Уголок', 12.5), (2, 'Лист', 0), "
             "(3, 'O''Brien', null)");
        // Built on the fixture's connection but left closed, so each test opens it when it needs
        // to.
        query = std::make_unique<db::Query>(&connection());
        query->setObjectName(QStringLiteral("stock"));
        query->setSQL(kStock);
    }

    void TearDown() override
    {
        // The query goes before DbTest::TearDown, since it was built on the fixture's connection.
        query.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<db::Query> query;
};

}  // namespace

TEST_F(ListHelpersTest, ScopeOpensAndGivesTheDatasetBackAsItWas)
{
    {
        // The scope opens the closed query. On leaving, it puts back the closed state, the SQL,
        // the parameters, filtering and sort, whatever the block changed.
        db::QueryScope lent(query.get());
        EXPECT_TRUE(query->Active());
        query->Close();
        query->setSQL(
            QStringLiteral("select id, name, qty from list_helpers_stock where id = :id"));
        query->setParam(QStringLiteral("id"), 2);
        query->Open();
        query->setFilter(QStringLiteral("qty>0"));
        query->setFiltered(true);
        query->setSort(QStringLiteral("name DESC"));
    }
    EXPECT_FALSE(query->Active());
    EXPECT_EQ(query->sqlText(), QString::fromUtf8(kStock));
    EXPECT_FALSE(query->params().contains(QStringLiteral("id")));
    EXPECT_FALSE(query->Filtered());
    EXPECT_TRUE(query->Sort().isEmpty());
}

TEST_F(ListHelpersTest, ScopeRestoresAnOpenFilteredListAlsoWhenItsUserFails)
{
    query->Open();
    // With qty>0 only row 1 (12.5) is visible: row 2 has 0 and row 3 has null. After the exception
    // leaves the scope, the same view must return, with one record named Уголок.
    query->setFilter(QStringLiteral("qty>0"));
    query->setFiltered(true);
    EXPECT_THROW(
        {
            db::QueryScope lent(query.get());
            query->setFiltered(false);
            query->setSQL(QStringLiteral("select 1 as other"));
            query->Refresh();
            throw std::runtime_error("the window failed");
        },
        std::runtime_error);
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(query->sqlText(), QString::fromUtf8(kStock));
    EXPECT_TRUE(query->Filtered());
    EXPECT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(query->FieldByName("name").asString(), QStringLiteral("Уголок"));
}

TEST_F(ListHelpersTest, RefreshReadsAgainAndKeepsTheRecordNumber)
{
    query->Open();
    // Record 2 is id 2. Refresh re-reads the changed name and keeps the record number.
    query->setRecNo(2);
    exec("update list_helpers_stock set name='Лист 2мм' where id=2");
    query->Refresh();
    EXPECT_EQ(query->RecNo(), 2);
    EXPECT_EQ(query->FieldByName("name").asString(), QStringLiteral("Лист 2мм"));
}

TEST_F(ListHelpersTest, FieldLiteralsAreWhatTheServerReads)
{
    query->Open();
    // literal gives the SQL text of a value: numbers with a point, text quoted with doubled
    // quotes, and NULL for null. asString shows the decimal comma.
    EXPECT_EQ(query->FieldByName("id").literal(), QStringLiteral("1"));
    EXPECT_EQ(query->FieldByName("qty").literal(), QStringLiteral("12.5"));
    EXPECT_EQ(query->FieldByName("qty").asString(), QStringLiteral("12,5"));
    query->setRecNo(3);
    EXPECT_EQ(query->FieldByName("name").literal(), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(query->FieldByName("qty").literal(), QStringLiteral("NULL"));
}

TEST_F(ListHelpersTest, GridColumnWithoutItsFieldFailsWhenTheQueryOpens)
{
    ui::DataGrid grid;
    grid.setObjectName(QStringLiteral("DBGrid1"));
    grid.setQuery(query.get());
    grid.addColumn(QStringLiteral("name"), QStringLiteral("Наименование"));
    grid.addColumn(QStringLiteral("missing"), QStringLiteral("Нет"));
    grid.addColumn(QStringLiteral("tp"), QStringLiteral("ТП"), 24, ui::GridColumn::Button);
    try {
        // The bound grid has a column whose field the query lacks, so Open throws a db::Error
        // naming the field and the grid, and the query stays closed.
        query->Open();
        FAIL() << "opened without the grid's field";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("DBGrid1")));
    }
    EXPECT_FALSE(query->Active());

    // A grid bound elsewhere no longer claims the field; a pure button column never does.
    grid.setQuery(nullptr);
    EXPECT_NO_THROW(query->Open());
}

TEST_F(ListHelpersTest, NumbersStandRightTextsLeft)
{
    ui::DataGrid grid;
    grid.addColumns({{"id", "№", 40}, {"name", "Наименование", 120}, {"qty", "Кол-во", 60}});
    grid.setQuery(query.get());
    query->Open();
    auto alignment = [&](int column) {
        // Reads the alignment role of row 0 from the grid's model for the given column.
        return Qt::Alignment(grid.model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
    };
    // The numeric id and qty columns align right and the text name aligns left.
    EXPECT_TRUE(alignment(0) & Qt::AlignRight);
    EXPECT_TRUE(alignment(1) & Qt::AlignLeft);
    EXPECT_TRUE(alignment(2) & Qt::AlignRight);
}

TEST_F(ListHelpersTest, OnlyTheCellButtonItselfPressesIt)
{
    ui::DataGrid grid;
    grid.addColumn(QStringLiteral("name"), QStringLiteral("Наименование"), 120);
    grid.addColumn(QStringLiteral("qty"), QStringLiteral("ТП"), 60, ui::GridColumn::Button);
    grid.setQuery(query.get());
    query->Open();
    grid.resize(300, 200);
    grid.show();
    int presses = 0;
    QObject::connect(&grid, &ui::DataGrid::cellButtonClicked, [&] { ++presses; });

    QModelIndex cell = grid.model()->index(0, 1);
    QRect button = grid.cellButtonRect(cell);
    // The button must be narrower than the cell, so the cell has a point outside it. The point 4
    // pixels in from the cell's top-left corner stands for its text.
    ASSERT_LT(button.width(), grid.visualRect(cell).width());
    QPoint text = grid.visualRect(cell).topLeft() + QPoint(4, 4);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, text);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, text);
    // Clicks and double-clicks on the text do not press the button, and one click at the button's
    // centre presses it once.
    EXPECT_EQ(presses, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(presses, 1);
    grid.hide();
}
