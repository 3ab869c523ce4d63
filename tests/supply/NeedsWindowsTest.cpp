// The needs overview, the issue window and the warehouse choice as the storekeeper uses them.
#include "NeedsPlant.h"

#include "Gestures.h"

#include <app/TForm1.h>
#include <supply/TForm47.h>
#include <supply/TForm57.h>
#include <supply/TForm59.h>
#include <warehouses/TForm36.h>

#include <QPushButton>
#include <Waiting.h>
#include <data/TDataModule6.h>
#include <db/ChangeFeed.h>
#include <db/Query.h>
#include <plant/supply/Issue.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>

namespace {

// Fixture built on NeedsPlant's waiting bracket line. The windows run modally inside the click
// that opens them, so each helper registers its window and message expectations before that click.
class NeedsWindowsTest : public NeedsPlant<AppTest> {
protected:
    // The issue window as "Расход" of the stock list opens it.
    void inIssues(std::function<void(TForm47&)> script)
    {
        // The stock list opens first. Inside it, Button3 opens the issue window and its script
        // runs while that window is modal; Button4 then closes the stock list.
        modals.expect<TForm36>("Form36", [&](TForm36& stock) {
            modals.expect<TForm47>("Form47", script);
            stock.Button3->click();
            stock.Button4->click();
        });
        // The menu item opens the stock list. Once every window has closed, the issue dataset must
        // be inactive again, so a window that leaves it open fails here.
        Form1->N15Click();
        EXPECT_FALSE(DataModule6->spec_out->Active());
    }

    // Moves the issue dataset onto the given material line; the later gestures on the grid's
    // current row rely on this.
    static void select(long long materialLineId)
    {
        ASSERT_TRUE(DataModule6->spec_out->Locate("id", materialLineId));
    }

    // Text of `field` in the grid's current row, the row the last locate or click left it on.
    static QString current(const ui::DataGrid& grid, const QString& field)
    {
        return grid.cellText(grid.currentIndex().row(), field);
    }

    // Chooses the warehouse in Form57 as the storekeeper does, expecting `message` or none.
    void choose(TForm47& issues, long long warehouse, const QString& message = {})
    {
        // Registered before the cell click below, which opens Form57. With a message expected,
        // Button1 is refused and Button8 leaves the window, so the row keeps its previous
        // warehouse (the third test checks this). Otherwise Button1 stores the choice.
        modals.expect<TForm57>("Form57", [&](TForm57& f) {
            f.LCB_id_stk->setKeyValue(warehouse);
            if (!message.isEmpty()) {
                messages.expect(message, ui::mrOk, QStringLiteral("Ошибка"));
                f.Button1->click();
                f.Button8->click();
            } else {
                f.Button1->click();
            }
        });
        gestures::clickCellButton(*issues.DBGridEh1, "Склад отгрузки");
    }

    // State and price of a request line as one text. trim_scale drops trailing zeros, so the
    // waiting unpriced line reads "1 0" and the issued one reads "2 2550".
    QString issuedOf(long long requestLine)
    {
        return scalar(QStringLiteral("select state || ' ' || trim_scale(gds_price) from "
                                     "mnf_app.app_spec where id=%1")
                          .arg(requestLine));
    }
};

TEST_F(NeedsWindowsTest, StorekeeperChoosesWarehousesAndIssuesTheLineWithItsPaint)
{
    inIssues([&](TForm47& issues) {
        EXPECT_EQ(issues.Caption(), "Потребность ТМЦ (47)");
        EXPECT_EQ(issues.DBGridEh1->columnTitles(),
                  QStringList({"Марка", "Склад отгрузки", "Количество", "Ед. изм.", "Дата",
                               "Заявка", "Стр. спец.", "Отпущено"}));
        EXPECT_TRUE(issues.Button1->isVisible());
        // Only the two material lines of the waiting line are listed, paint first.
        EXPECT_EQ(columnTexts(*issues.DBGridEh1, "marka"), QStringList({"RAL 9005", "Лист"}));

        // A paint line is not issued by itself; the material needs its warehouse first.
        select(paintLine);
        // No message is registered for this double-click on the paint row, so any message box it
        // raised would fail the test.
        gestures::doubleClickCurrentRow(*issues.DBGridEh1);
        select(materialLine);
        // Button1 issues the current line; while the material line has no warehouse, it is refused
        // with this message.
        messages.expect(QString::fromUtf8(issue::kNoMaterialWarehouse), ui::mrOk,
                        QStringLiteral("Ошибка"));
        issues.Button1->click();

        modals.expect<TForm57>("Form57", [&](TForm57& f) {
            EXPECT_EQ(f.Caption(), "Выбор склада отгрузки (57)");
            messages.expect("Выберите склад отгрузки!", ui::mrOk, QStringLiteral("Ошибка"));
            // Confirming with no warehouse chosen is refused before any stock is looked at.
            f.Button1->click();
            // Both warehouses hold sheet, so both are offered; the entry for "Сырьё Б" shows the 4
            // kg reserved there by others.
            ASSERT_EQ(f.LCB_id_stk->count(), 2);
            QStringList entries;
            for (int i = 0; i < f.LCB_id_stk->count(); ++i)
                entries << f.LCB_id_stk->itemText(i);
            EXPECT_TRUE(entries.join('|').contains("Сырьё Б - Лист - резерв 4"));
            f.LCB_id_stk->setKeyValue(warehouseB);
            // "Сырьё Б" holds 12 kg with 4 reserved, leaving 8 free against the 20 kg needed, so
            // the message carries 20 and 8.
            messages.expect(QString::fromUtf8(issue::kReserveShort) + "\n"
                                + QString::fromUtf8(issue::kCannotHold).arg("Сырьё Б", "20", "8"),
                            ui::mrOk, QStringLiteral("Ошибка"));
            f.Button1->click();
            // "Сырьё А" holds 30 kg, and its 20 reserved are held for this very line, so the 20 kg
            // fit and the choice is accepted.
            f.LCB_id_stk->setKeyValue(warehouseA);
            f.Button1->click();
        });
        gestures::clickCellButton(*issues.DBGridEh1, "Склад отгрузки");
        EXPECT_EQ(current(*issues.DBGridEh1, "s_caption"), "Сырьё А");

        // The material now has its warehouse but the paint line does not, so issuing is still
        // refused and the line stays waiting and unpriced.
        messages.expect(QString::fromUtf8(issue::kNoPaintWarehouse), ui::mrOk,
                        QStringLiteral("Ошибка"));
        issues.Button1->click();
        EXPECT_EQ(issuedOf(line), "1 0");

        select(paintLine);
        choose(issues, warehouseA);
        select(materialLine);
        // With both warehouses set, double-clicking the material row issues the whole line, paint
        // included, as both yes/no cells then show.
        gestures::doubleClickCurrentRow(*issues.DBGridEh1);
        EXPECT_EQ(columnTexts(*issues.DBGridEh1, "yesno"), QStringList({"Да", "Да"}));
        EXPECT_EQ(current(*issues.DBGridEh1, "marka"), "Лист");
        issues.Button4->click();
    });
    // Issuing sets state 2 and prices the line at 20 kg × 95 + 1 kg × 650 = 1900 + 650 = 2550.
    EXPECT_EQ(issuedOf(line), "2 2550");
    // Issuing copies the bracket's three operations for the line: none done, each for all 10
    // pieces, in their order 1 to 3.
    EXPECT_EQ(processCopy(line), "РЕЗКА/0/10/1 ГИБКА/0/10/2 ПОКРАСКА/0/10/3");
}

// Another storekeeper issues the line while the list is open: within a second it shows the
// line issued, standing on the row it stood on.
TEST_F(NeedsWindowsTest, TheOpenListFollowsALineIssuedElsewhere)
{
    auto other = workstation();
    // Both warehouses are chosen beforehand so that the other workstation can issue the line.
    issue::chooseWarehouse(*other, materialLine, warehouseA);
    issue::chooseWarehouse(*other, paintLine, warehouseA);
    inIssues([&](TForm47& issues) {
        // Waits until the data module listens for changes, so the issue below happens after the
        // list has started following them.
        ASSERT_TRUE(
            processEventsUntil([] { return DataModule6->ADO_DB->changes()->listening(); }));
        select(materialLine);
        EXPECT_EQ(columnTexts(*issues.DBGridEh1, "yesno"), QStringList({"Нет", "Нет"}));
        issue::issueLine(*other, materialLine);
        // Polls for up to 1000 ms until both rows read Да; nothing refreshes this list by hand, so
        // the change has to arrive by itself.
        ASSERT_TRUE(processEventsUntil(
            [&] {
                return columnTexts(*issues.DBGridEh1, "yesno") == QStringList({"Да", "Да"});
            },
            1000))
            << "the list did not follow within a second";
        // The refresh keeps the current row on the sheet line selected before it.
        EXPECT_EQ(current(*issues.DBGridEh1, "marka"), "Лист");
        issues.Button4->click();
    });
}

// The list was read a moment ago; the database decides as it stands when the storekeeper acts.
TEST_F(NeedsWindowsTest, ChoicesAndIssuesGoByTheDatabaseNotTheList)
{
    // The paint line gets its warehouse straight in the table, so only the material choice goes
    // through the window.
    from(paintLine, warehouseA);
    inIssues([&](TForm47& issues) {
        select(materialLine);
        modals.expect<TForm57>("Form57", [&](TForm57& f) {
            f.LCB_id_stk->setKeyValue(warehouseB);
            // The list shows 8 kg free in "Сырьё Б"; another workstation brings 20 kg more.
            exec(QStringLiteral("update stk_stocks.stock set count=count+20 where id_stock=%1 "
                                "and id_ii=%2")
                     .arg(warehouseB)
                     .arg(sheet));
            // "Сырьё Б" now holds 32 kg with 4 reserved, 28 free, so 20 kg fit: the check reads
            // the stock at confirmation, not the 8 kg the list loaded.
            f.Button1->click();
        });
        gestures::clickCellButton(*issues.DBGridEh1, "Склад отгрузки");
        EXPECT_EQ(current(*issues.DBGridEh1, "s_caption"), "Сырьё Б");

        // Back to "Сырьё А", whose sheet another workstation has just moved out.
        exec(QStringLiteral("update stk_stocks.stock set count=10 where id_stock=%1 and id_ii=%2")
                 .arg(warehouseA)
                 .arg(sheet));
        // "Сырьё А" now holds 10 kg, so choosing it for 20 kg is refused with 20 and 10, and the
        // row keeps "Сырьё Б".
        choose(issues, warehouseA,
               QString::fromUtf8(issue::kReserveShort) + "\n"
                   + QString::fromUtf8(issue::kCannotHold).arg("Сырьё А", "20", "10"));
        EXPECT_EQ(current(*issues.DBGridEh1, "s_caption"), "Сырьё Б");
        // Another storekeeper issues the line meanwhile.
        exec(QStringLiteral("update stk_stocks.spec_out set accept=true where id_app_spec=%1")
                 .arg(line));
        exec(QStringLiteral("update mnf_app.app_spec set state=2 where id=%1").arg(line));
        // The line was issued behind the window by the two updates above. Button1 checks the
        // stored state and refuses, and afterwards the list shows both rows as Да.
        messages.expect(QString::fromUtf8(issue::kAlreadyIssued), ui::mrOk,
                        QStringLiteral("Ошибка"));
        issues.Button1->click();
        EXPECT_EQ(columnTexts(*issues.DBGridEh1, "yesno"), QStringList({"Да", "Да"}));
        issues.Button4->click();
    });
    // Neither the refused issue nor the direct updates copied the process, so the line has no
    // operations.
    EXPECT_EQ(processCopy(line), "");
}

TEST_F(NeedsWindowsTest, NeedsOverviewTotalsWhatOpenLinesNeedAgainstAllWarehouses)
{
    // Per material: held in stock (none for "Уголок"), a product of 3 kg a piece, 40 ordered.
    struct Material {
        const char* marka;
        double held;
    } const materials[] = {{"Круг", 100}, {"Полоса", 150}, {"Уголок", -1}};
    for (const Material& m : materials) {
        long long material = plant.material(QString::fromUtf8(m.marka), kg);
        if (m.held >= 0) {
            // Holdings are split evenly between the two warehouses, so the overview has to add
            // them up: 50 + 50 = 100 for Круг.
            plant.stock(warehouseA, material, m.held / 2);
            plant.stock(warehouseB, material, m.held / 2);
        }
        long long product =
            plant.product(QStringLiteral("Ось ") + QString::fromUtf8(m.marka), {.mass = 3});
        plant.process(product, material, {"РЕЗКА"});
        // 40 pieces × 3 kg gives a need of 120 kg for each material.
        plant.line(request, product, 40);
    }
    modals.expect<TForm59>("Form59", [&](TForm59& f) {
        EXPECT_EQ(f.Caption(), "Потребность ТМЦ (59)");
        ui::DataGrid& grid = *f.DBGridEh1;
        EXPECT_EQ(grid.columnTitles(),
                  QStringList({"ТМЦ", "Общая потреб.", "На складах", "Купить"}));
        // Лист serves only a line already in work.
        QStringList marks = columnTexts(grid, "marka");
        marks.sort();
        EXPECT_EQ(marks, QStringList({"Круг", "Полоса", "Уголок"}));
        // Expected need, total held, amount to buy and the BGR colours of the buy cell. Buy is
        // need minus held, so Полоса gets 120 − 150 = −30 and a different colour pair from the two
        // short materials.
        struct Row {
            const char* marka;
            double need, held, buy;
            int background, font;
        } const expected[] = {{"Круг", 120, 100, 20, 15658751, 128},
                              {"Полоса", 120, 150, -30, 15663086, 32768},
                              {"Уголок", 120, 0, 120, 15658751, 128}};
        auto value = [&](int row, const char* field) {
            // Cells print a decimal comma, which is replaced by a point before parsing.
            return grid.cellText(row, QLatin1String(field)).replace(',', '.').toDouble();
        };
        for (const Row& e : expected) {
            SCOPED_TRACE(e.marka);
            // Each row is found by name, since the overview's row order is not checked.
            int row = int(columnTexts(grid, "marka").indexOf(QString::fromUtf8(e.marka)));
            ASSERT_GE(row, 0);
            EXPECT_EQ(value(row, "all_gds_need"), e.need);
            EXPECT_EQ(value(row, "gds_stk"), e.held);
            EXPECT_EQ(value(row, "gds_need"), e.buy);
            QModelIndex cell = grid.model()->index(row, 3);
            EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), ui::bgrColor(e.background));
            EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), ui::bgrColor(e.font));
        }
        f.Button1->click();
    });
    // Opens the overview; its script closed it with Button1, and its dataset must be inactive
    // afterwards.
    Form1->N30Click();
    EXPECT_FALSE(Form59->gds_needed->Active());
}

}  // namespace
