// How the windows show what they hold on the demo plant: columns wide enough for their
// titles and first screen, sums that read as sums, Enter, Esc and F5, and what a user set in
// a window kept for the next time.
#include "Gestures.h"

#include <AppFixture.h>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <app/Windows.h>
#include <catalogues/TForm34.h>
#include <catalogues/TForm35.h>
#include <catalogues/TForm58.h>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <processes/TForm4.h>
#include <reports/TWorkSummaryReport.h>
#include <requests/TForm41.h>
#include <requests/TForm46.h>
#include <supply/TForm47.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>
#include <ui/SearchBox.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm50.h>

namespace {

struct WindowCase {
    const char* name;  // the case's own, for the test's name
    const char* window;
    std::function<void()> open;
    const char* grid;
    // Run in the open window before it is looked at (a report formed for a longer period).
    std::function<void(ui::Form&)> first = nullptr;
    // A column of sums; `sum` a text it must show, made by `arrange` before the window opens.
    const char* moneyField = nullptr;
    const char* arrange = nullptr;
    const char* sum = nullptr;
    // The window Enter opens through the default button, closed again by Esc.
    const char* enterOpens = nullptr;
};

void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.window;
}

// A row as the user reads it across the grid.
QString rowText(const ui::DataGrid& grid, int row)
{
    QStringList cells;
    for (const ui::GridColumn& c : grid.columns())
        cells << grid.cellText(row, c.field);
    return cells.join(QLatin1Char('|'));
}

class WindowCaseTest : public DemoAppTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // No title cut, and no value of the first screen cut but in a column grown to its limit.
    static void expectNothingCut(const ui::DataGrid& grid)
    {
        const QFontMetrics metrics = grid.fontMetrics();
        // Text has a margin at each side, and the grid line takes a pixel of the column.
        const int margins =
            2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1)
            + (grid.showGrid() ? 1 : 0);
        const int rows = std::min(grid.visibleRowCount(), int(db::Query::kFirstScreenRows));
        for (int i = 0; i < grid.columns().size(); ++i) {
            const ui::GridColumn& c = grid.columns()[i];
            if (!c.visible || c.kind != ui::GridColumn::Text)
                continue;
            const int width = grid.columnWidth(i);
            EXPECT_GE(width, grid.horizontalHeader()->sectionSizeHint(i))
                << "title cut: " << c.title.toStdString();
            if (width >= grid.widthLimit())
                continue;
            for (int r = 0; r < rows; ++r) {
                const QString text = grid.cellText(r, c.field);
                EXPECT_LE(metrics.horizontalAdvance(text) + margins, width)
                    << c.title.toStdString() << " cut: " << text.toStdString();
            }
        }
    }
};

TEST_P(WindowCaseTest, ShowsItsListWholeAndAnswersItsKeys)
{
    const WindowCase& c = GetParam();
    if (c.arrange)
        exec(QString::fromUtf8(c.arrange));
    modals.expect(QString::fromLatin1(c.window), [&](ui::Form& window) {
        if (c.first)
            c.first(window);
        auto* grid = window.findChild<ui::DataGrid*>(QString::fromLatin1(c.grid));
        ASSERT_TRUE(grid);
        ASSERT_GT(grid->visibleRowCount(), 0) << "the demo plant shows nothing here";
        expectNothingCut(*grid);

        if (c.moneyField) {
            const QStringList sums = columnTexts(*grid, QString::fromLatin1(c.moneyField));
            const QRegularExpression asSums(QStringLiteral("^(-?\\d{1,3}( \\d{3})*,\\d\\d)?$"));
            for (const QString& sum : sums)
                EXPECT_TRUE(asSums.match(sum).hasMatch()) << sum.toStdString();
            if (c.sum) {
                EXPECT_TRUE(sums.contains(QString::fromUtf8(c.sum)))
                    << sums.join(" | ").toStdString();
            }
        }

        // F5 reads the list again and stays on the row the user is on.
        const int last = std::min(grid->visibleRowCount(), 5);
        grid->query()->setRecNo(last);
        const QString before = rowText(*grid, last - 1);
        gestures::press(grid, Qt::Key_F5);
        EXPECT_EQ(grid->currentIndex().row(), last - 1);
        EXPECT_EQ(rowText(*grid, grid->currentIndex().row()), before);

        if (c.enterOpens) {
            modals.expect(QString::fromLatin1(c.enterOpens), [](ui::Form& opened) {
                gestures::press(opened.focusWidget() ? opened.focusWidget() : &opened,
                                Qt::Key_Escape);
                EXPECT_FALSE(opened.isVisible()) << "Esc left it open";
            });
            gestures::press(grid, Qt::Key_Return);
            EXPECT_TRUE(window.isVisible());
        }
        gestures::press(grid, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible()) << "Esc left it open";
    });
    c.open();
}

// The period of the demo's records, whatever day of the month the test runs.
void formLastTwoMonths(ui::Form& window)
{
    auto& report = static_cast<TWorkSummaryReport&>(window);
    report.d_from->setDate(QDate::currentDate().addMonths(-2));
    report.Button1->click();
}

INSTANTIATE_TEST_SUITE_P(
    DemoPlant, WindowCaseTest,
    ::testing::Values(
        WindowCase{.name = "Needs",
                   .window = "Form47",
                   .open = [] { Form47->browse(); },
                   .grid = "DBGridEh1"},
        WindowCase{.name = "CurrentProduction",
                   .window = "Form46",
                   .open = [] { Form46->browse(); },
                   .grid = "DBGridEh1"},
        WindowCase{.name = "WorkSummary",
                   .window = "WorkSummaryReport",
                   .open = [] { WorkSummaryReport->browse(); },
                   .grid = "DBGrid1",
                   .first = formLastTwoMonths,
                   .moneyField = "summa"},
        WindowCase{.name = "Processes",
                   .window = "Form4",
                   .open = [] { Form4->browse(); },
                   .grid = "DBGrid1",
                   .moneyField = "full_price",
                   .arrange = "update mnf_operation.operation o set price = case when o.id = "
                              "(select min(id) from mnf_operation.operation where id_proc_tech "
                              "= o.id_proc_tech) then 1234.5 else 0 end where o.id_proc_tech = "
                              "(select min(id) from mnf_proc_tech.proc_tech)",
                   .sum = "1 234,50"},
        WindowCase{.name = "Stock",
                   .window = "Form36",
                   .open = [] { Form36->browse(); },
                   .grid = "DBGridEh1"},
        WindowCase{.name = "FinishedGoods",
                   .window = "Form50",
                   .open = [] { Form50->browse(); },
                   .grid = "DBGridEh1",
                   .moneyField = "price"},
        WindowCase{.name = "Requests",
                   .window = "Form41",
                   .open = [] { Form41->browse(); },
                   .grid = "DBGridEh1"},
        WindowCase{.name = "Roles",
                   .window = "Form35",
                   .open = [] { Form35->browse(); },
                   .grid = "DBGridEh1",
                   .enterOpens = "Form58"}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

class WindowViewsTest : public DemoAppTest {};

// An editor opens on its first box, Tab follows the boxes down the screen, Enter saves.
TEST_F(WindowViewsTest, RoleEditorIsTypedIntoFromTheTopAndSavedByEnter)
{
    modals.expect<TForm35>("Form35", [&](TForm35& roles) {
        modals.expect<TForm58>("Form58", [](TForm58& role) {
            EXPECT_EQ(role.focusWidget(), role.Edit2);
            gestures::type(role.Edit2, QStringLiteral("Кладовщик ночной смены"));
            gestures::press(role.Edit2, Qt::Key_Tab);
            EXPECT_EQ(role.focusWidget(), role.Edit1);
            gestures::type(role.Edit1, QStringLiteral("night_store"));
            gestures::press(role.Edit1, Qt::Key_Return);
            EXPECT_FALSE(role.isVisible());
        });
        gestures::press(roles.DBGridEh1, Qt::Key_Return);
        EXPECT_TRUE(columnTexts(*roles.DBGridEh1, "s_caption")
                        .contains(QStringLiteral("Кладовщик ночной смены")));
        gestures::press(roles.DBGridEh1, Qt::Key_Escape);
    });
    Form35->browse();
    EXPECT_EQ(scalar("select s_caption from adm_role.roles where s_name = 'night_store'"),
              "Кладовщик ночной смены");
}

// Another workstation adds a counterparty that sorts above the one the user is on: F5 shows
// it and the user stays on their row, not on its old number.
TEST_F(WindowViewsTest, RefreshKeepsTheRowTheUserIsOnWhenRowsComeAboveIt)
{
    modals.expect<TForm34>("Form34", [&](TForm34& list) {
        db::Query* rows = list.DBGrid1->query();
        const int count = rows->RecordCount();
        ASSERT_GE(count, 2);
        rows->setRecNo(2);
        const qint64 id = rows->FieldByName("id").asInteger();
        plant.customer(QStringLiteral("0 Первый"), QStringLiteral("ООО «0 Первый»"));
        gestures::press(list.Edit1, Qt::Key_F5);
        EXPECT_EQ(rows->RecordCount(), count + 1);
        EXPECT_EQ(rows->FieldByName("id").asInteger(), id);
        EXPECT_EQ(rows->RecNo(), 3);
        list.Button4->click();
    });
    Form34->browse();
}

// A name longer than a column may grow shows whole in the cell's tooltip.
TEST_F(WindowViewsTest, NameCutAtTheWidestColumnShowsWholeInItsTooltip)
{
    const QString longName = QStringLiteral("Общество с ограниченной ответственностью «Уральский "
                                            "завод металлоконструкций и покрытий»");
    plant.customer(QStringLiteral("0 Уральский завод"), longName);
    modals.expect<TForm34>("Form34", [&](TForm34& list) {
        ui::DataGrid& grid = *list.DBGrid1;
        ASSERT_EQ(grid.cellText(0, "s_full_caption"), longName);
        const QModelIndex cell = grid.model()->index(0, 0);
        EXPECT_EQ(grid.columnWidth(0), std::max(320, grid.widthLimit()));
        const QRect rect = grid.visualRect(cell);
        QHelpEvent help(QEvent::ToolTip, rect.center(),
                        grid.viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(grid.viewport(), &help);
        EXPECT_EQ(QToolTip::text(), longName);
        QToolTip::hideText();
        list.Button4->click();
    });
    Form34->browse();
}

// Widths, order and size the user set come back after the program starts again, for the same
// login only; "Вид по умолчанию" forgets them.
TEST_F(WindowViewsTest, WhatTheUserSetInAWindowIsKeptForTheirLogin)
{
    app::startSession(QStringLiteral("sklad"));
    int fitted = 0;
    QSize made;
    modals.expect<TForm47>("Form47", [&](TForm47& needs) {
        QHeaderView* header = needs.DBGridEh1->horizontalHeader();
        fitted = header->sectionSize(0);
        made = needs.size();
        header->resizeSection(0, fitted + 77);
        header->moveSection(header->visualIndex(2), 0);
        needs.resize(made + QSize(120, 60));
        needs.move(40, 30);
        needs.Button4->click();
    });
    Form47->browse();

    auto openAgain = [&](const QString& login, std::function<void(TForm47&)> look) {
        destroyApplicationWindows();
        createApplicationWindows();
        app::startSession(login);
        modals.expect<TForm47>("Form47", [&](TForm47& needs) {
            look(needs);
            needs.Button4->click();
        });
        Form47->browse();
    };
    openAgain(QStringLiteral("sklad"), [&](TForm47& needs) {
        QHeaderView* header = needs.DBGridEh1->horizontalHeader();
        EXPECT_EQ(header->sectionSize(0), fitted + 77);
        EXPECT_EQ(header->logicalIndex(0), 2);
        EXPECT_EQ(needs.size(), made + QSize(120, 60));
        EXPECT_EQ(needs.pos(), QPoint(40, 30));
    });
    openAgain(QStringLiteral("master"), [&](TForm47& needs) {
        QHeaderView* header = needs.DBGridEh1->horizontalHeader();
        EXPECT_EQ(header->sectionSize(0), fitted);
        EXPECT_EQ(header->logicalIndex(0), 0);
        EXPECT_EQ(needs.size(), made);
    });
    openAgain(QStringLiteral("sklad"), [&](TForm47& needs) {
        needs.DBGridEh1->defaultViewAction()->trigger();
        QHeaderView* header = needs.DBGridEh1->horizontalHeader();
        EXPECT_EQ(header->sectionSize(0), fitted);
        EXPECT_EQ(header->logicalIndex(0), 0);
        EXPECT_EQ(needs.size(), made);
    });
    openAgain(QStringLiteral("sklad"), [&](TForm47& needs) {
        EXPECT_EQ(needs.DBGridEh1->horizontalHeader()->sectionSize(0), fitted);
        EXPECT_EQ(needs.DBGridEh1->horizontalHeader()->logicalIndex(0), 0);
    });
}

// A message box opens centred over the window that asks, wherever that window stands.
TEST_F(WindowViewsTest, MessageBoxOpensCentredOverTheWindowThatShowsIt)
{
    QRect box;
    QRect window;
    modals.expect<TForm34>("Form34", [&](TForm34& list) {
        list.move(700, 420);
        window = list.frameGeometry();
        ui::MessageRunner* scripted = ui::setMessageRunner(nullptr);
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(shown);
            box = shown->frameGeometry();
            shown->button(QMessageBox::Ok) ? shown->button(QMessageBox::Ok)->click()
                                           : shown->buttons().first()->click();
        });
        ui::showNotice(QStringLiteral("Проверка"));
        ui::setMessageRunner(scripted);
        list.Button4->click();
    });
    Form34->browse();
    ASSERT_TRUE(box.isValid());
    EXPECT_LE((box.center() - window.center()).manhattanLength(), 4)
        << "box at " << box.x() << "," << box.y() << ", window at " << window.x() << ","
        << window.y();
}

}  // namespace
