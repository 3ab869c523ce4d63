// The storekeeper takes released purchase lines into the receipt order whose lines are open.
#include "AppFixture.h"
#include "Gestures.h"

#include <app/TForm1.h>
#include <supply/TForm65.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm37.h>
#include <warehouses/TForm38.h>

#include <QItemSelectionModel>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <plant/supply/ReceiptFromPurchases.h>
#include <ui/DataGrid.h>

namespace {

class ReceiptPickWindowTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        // If the base SetUp stopped on a fatal assertion, the demo rows below would be looked up
        // without a working fixture.
        if (HasFatalFailure())
            return;
        const qint64 supplier = plant.counterpartyNamed("Металлсервис");
        request = plant.purchaseRequest(supplier, 1);
        // The order starts with no lines, which the first test checks before picking.
        order = plant.receiptOrder(plant.departmentNamed("Склад сырья"), supplier, "П-17");
    }

    qint64 line(const QString& marka, double cnt, double price, int state)
    {
        return plant.purchaseLine(request, plant.itemNamed(marka), cnt, price, state);
    }

    // The order's lines window, from the menu through the stock list and the order list.
    void inOrderLines(std::function<void(TForm38&)> script)
    {
        // Each handler is registered before the click that opens its window, so they nest: the
        // menu click at the end opens Form36, and its button clicks lead on to Form37, whose
        // double-click on the order's row leads on to Form38.
        modals.expect<TForm36>("Form36", [&](TForm36& stock) {
            modals.expect<TForm37>("Form37", [&](TForm37& orders) {
                // The current row must be the fixture's order before the double-click; the
                // assertion ends this handler if the order is not listed.
                ASSERT_TRUE(DataModule6->stock_in->Locate("id", order));
                modals.expect<TForm38>("Form38", script);
                gestures::doubleClickCurrentRow(*orders.DBGridEh1);
                orders.Button4->click();
            });
            stock.Button1->click();
            stock.Button4->click();
        });
        Form1->N15Click();
    }

    // Marks the rows of the given purchase lines, as a ctrl-click on each would.
    static void mark(TForm65& picker, const QList<qint64>& lines)
    {
        // RecNo is 1-based while model rows start at 0. Locate also leaves the last id as the
        // current record, which the double-click in the first test relies on.
        QList<int> rows;
        for (qint64 id : lines) {
            EXPECT_TRUE(picker.purchase_spec->Locate("id", id));
            rows << picker.purchase_spec->RecNo() - 1;
        }
        auto* grid = picker.DBGridEh1;
        // Clearing first means only the given lines end up marked, whatever the grid selected on
        // opening.
        grid->selectionModel()->clearSelection();
        for (int row : rows)
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    qint64 request = 0;
    qint64 order = 0;
};

TEST_F(ReceiptPickWindowTest, ChosenReleasedLinesJoinTheOrderAndLeaveTheList)
{
    qint64 sheet = line("Лист г/к 3 мм ст3", 12, 95.5, 1);
    qint64 pipe = line("Труба профильная 40х20х2", 30, 120, 1);
    qint64 round = line("Круг ст45 ф20", 4, 50, 1);
    // A state-0 line that the picker must not offer.
    line("RAL 9005 Чёрный", 4, 50, 0);
    inOrderLines([&](TForm38& lines) {
        EXPECT_TRUE(columnTexts(*lines.DBGridEh1, "marka").isEmpty());
        modals.expect<TForm65>("Form65", [&](TForm65& picker) {
            EXPECT_EQ(picker.windowTitle(), "Заявки на закупку (65)");
            QStringList states = columnTexts(*picker.DBGridEh1, "s_state");
            // The picker lists every state-1 purchase line in the database, not just this
            // request's, and removeDuplicates then checks that they all show one state text.
            EXPECT_EQ(states.size(),
                      number("select count(*) from stk_purchase.purchase_spec where state=1"));
            states.removeDuplicates();
            EXPECT_EQ(states, QStringList({"Закупка"}));
            mark(picker, {sheet, round});
            picker.Button2->click();
        });
        lines.Button6->click();
        // Once the picker has closed, the global Form65 has its list closed.
        EXPECT_FALSE(Form65->purchase_spec->Active());
        EXPECT_EQ(columnTexts(*lines.DBGridEh1, "marka"),
                  QStringList({"Круг ст45 ф20", "Лист г/к 3 мм ст3"}));
        // Both new receipt lines are still open ("no").
        EXPECT_EQ(columnTexts(*lines.DBGridEh1, "plus"), QStringList({"no", "no"}));
        // The one left is still offered; a double-click takes the current row.
        modals.expect<TForm65>("Form65", [&](TForm65& picker) {
            EXPECT_FALSE(picker.purchase_spec->Locate("id", sheet));
            mark(picker, {pipe});
            // After mark, pipe is the current record, so the double-click takes pipe.
            gestures::doubleClickCurrentRow(*picker.DBGridEh1);
        });
        lines.Button6->click();
        EXPECT_EQ(columnTexts(*lines.DBGridEh1, "marka").size(), 3);
        lines.Button4->click();
    });
    // The database is checked only after the lines window has been left.
    EXPECT_EQ(number(QString("select count(*) from stk_purchase.purchase_spec where state=2 and "
                             "id in (%1, %2, %3)")
                         .arg(sheet)
                         .arg(pipe)
                         .arg(round)),
              3);
}

// Another storekeeper took one of the shown lines a moment ago: the rest are taken and the
// message names the one skipped.
TEST_F(ReceiptPickWindowTest, LineTakenElsewhereMeanwhileIsNamedAndSkipped)
{
    qint64 sheet = line("Лист г/к 3 мм ст3", 12, 95.5, 1);
    qint64 pipe = line("Труба профильная 40х20х2", 30, 120, 1);
    // A second order copied from the fixture's order, with the same date, company and warehouse
    // but another document number.
    qint64 elsewhere = number("insert into stk_stocks.stock_in(date_in, id_accomp_doc, "
                              "id_jur_pers, id_department) select date_in, 'другой', "
                              "id_jur_pers, id_department from stk_stocks.stock_in where "
                              "id="
                              + QString::number(order) + " returning id");
    inOrderLines([&](TForm38& lines) {
        modals.expect<TForm65>("Form65", [&](TForm65& picker) {
            mark(picker, {sheet, pipe});
            // Taken on the test's own connection while the picker still shows pipe as marked, so
            // the list is stale when Button2 is clicked.
            receipt_from_purchases::take(connection(), elsewhere, {pipe});
            // The message is expected before the click that raises it; it is answered with OK.
            messages.expect(QString("Строки заявок уже взяты в другой приходный ордер или "
                                    "изменены, они пропущены:\nТруба профильная 40х20х2 "
                                    "(заявка № %1)")
                                .arg(request),
                            ui::mrOk, "Внимание");
            picker.Button2->click();
        });
        lines.Button6->click();
        EXPECT_EQ(columnTexts(*lines.DBGridEh1, "marka"), QStringList({"Лист г/к 3 мм ст3"}));
        lines.Button4->click();
    });
    // Pipe has exactly one receipt line, the one in the other order.
    EXPECT_EQ(number("select count(*) from stk_stocks.spec_in where id_purchase_spec="
                     + QString::number(pipe)),
              1);
}

}  // namespace
