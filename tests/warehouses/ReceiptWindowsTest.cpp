// The stock list, the receipt orders and their lines as the storekeeper uses them.
#include "Gestures.h"

#include <app/TForm1.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm34.h>
#include <supply/TForm47.h>
#include <supply/TForm65.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm37.h>
#include <warehouses/TForm38.h>
#include <warehouses/TForm39.h>
#include <warehouses/TForm40.h>
#include <warehouses/TForm73.h>

#include <AppFixture.h>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <plant/warehouses/Receipts.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>

namespace {

class ReceiptWindowsTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        if (HasFatalFailure())
            return;
        // The decimal separator is set to "." before any window opens, so the number checks in the
        // line window run against a known separator.
        DataModule6->decimal_separator = QStringLiteral(".");
        // A supplier that purchase requests name, so the supplier picker lists it.
        exec("insert into stk_purchase.purchase_doc(d_in, id_jur_person) select current_date, "
             "id from cmn_contractor.jur_person where s_caption='Металлсервис'");
    }

    // The script is registered before the menu item is triggered, because the stock window opens
    // modally inside N15Click and runs the script there; each helper and test below follows the
    // same order of expect first, then the click that opens the window.
    void inStock(std::function<void(TForm36&)> script)
    {
        modals.expect<TForm36>("Form36", std::move(script));
        Form1->N15Click();
    }

    // The orders window opens from the stock window's Button1; Button4 then closes the stock
    // window once the orders script has finished.
    void inOrders(std::function<void(TForm37&)> script)
    {
        inStock([&](TForm36& stock) {
            modals.expect<TForm37>("Form37", script);
            stock.Button1->click();
            stock.Button4->click();
        });
    }

    qint64 warehouse(const QString& caption) { return plant.departmentNamed(caption); }

    // The marka is pasted into the SQL text as it stands, so the helper only suits the fixed
    // catalogue names these tests use.
    qint64 item(const QString& marka)
    {
        return number("select id from cmn_inventory_items.inventory_items where marka='" + marka
                      + "'");
    }

    // An order of "Металлсервис" to "Склад сырья" with one open line of 10 of the item at 20.
    qint64 openOrder(const QString& marka, const char* document)
    {
        // The order is dated yesterday, so an order created in a test with a later date sorts
        // above it in the newest-first list; the id comes back from the insert's returning clause.
        qint64 order =
            number(QStringLiteral("insert into stk_stocks.stock_in(date_in, id_accomp_doc, "
                                  "id_jur_pers, id_department) select current_date - 1, '%1', "
                                  "id, %2 from cmn_contractor.jur_person where "
                                  "s_caption='Металлсервис' returning id")
                       .arg(QLatin1String(document))
                       .arg(warehouse("Склад сырья")));
        // The line takes the unit of measure from the item's own row and leaves the accepted flag
        // unset, which is what the grids show as "no".
        exec(QStringLiteral("insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, "
                            "cnt_gds, price) select %1, id, id_msm, 10, 20 from "
                            "cmn_inventory_items.inventory_items where marka='%2'")
                 .arg(order)
                 .arg(marka));
        return order;
    }

    // The row's colour is read from column 0 of the current row; an order with no background comes
    // back as a default QColor, which is what a fully accepted order is compared with.
    static QColor currentColour(const ui::DataGrid& grid)
    {
        return grid.model()
            ->index(grid.currentIndex().row(), 0)
            .data(Qt::BackgroundRole)
            .value<QColor>();
    }

    static QString currentCell(const ui::DataGrid& grid, const QString& field)
    {
        return grid.cellText(grid.currentIndex().row(), field);
    }
};

TEST_F(ReceiptWindowsTest, StockListHidesEmptyRowsAndShowsBothWarehouseKinds)
{
    // Reservation rows that point at the round bar's stock rows are deleted first, and then every
    // stock row of the item is set to zero count and zero reserve, which leaves it held only in
    // empty rows that the list must hide.
    exec(QStringLiteral("with gone as (delete from stk_stocks.spec_out_stock where "
                        "id_stock_row in (select id from stk_stocks.stock where id_ii=%1)) "
                        "update stk_stocks.stock set count=0, reserve=0 where id_ii=%1")
             .arg(item("Круг ст45 ф20")));
    inStock([&](TForm36& stock) {
        EXPECT_EQ(stock.Caption(), "Склад ТМЦ (36)");
        EXPECT_EQ(stock.DBGridEh1->columnTitles(),
                  QStringList({"ТМЦ", "Кол-во", "Резерв", "Остаток", "Склад", "Цена"}));
        QStringList items = columnTexts(*stock.DBGridEh1, "ii_caption");
        EXPECT_FALSE(items.contains("Круг ст45 ф20"));
        EXPECT_TRUE(items.contains("Заготовка кронштейна КР-1"));
        // The sheet steel is held in two warehouses, so it appears once per warehouse row rather
        // than being merged.
        EXPECT_EQ(items.count("Лист г/к 3 мм ст3"), 2);
        EXPECT_FALSE(items.contains("Кронштейн КР-1"));  // finished goods
        QStringList sorted = items;
        std::sort(sorted.begin(), sorted.end());
        // The list must already come back in alphabetical order of item caption, so a sorted copy
        // has to equal it.
        EXPECT_EQ(items, sorted);
        stock.Button4->click();
    });
    // Closing the window must remove the filter that hid the empty rows from the shared stock
    // dataset.
    EXPECT_FALSE(DataModule6->stock->Filtered());
}

TEST_F(ReceiptWindowsTest, NewOrderEditAndSort)
{
    inOrders([&](TForm37& orders) {
        EXPECT_EQ(orders.Caption(), "Приходные ордера (37)");
        EXPECT_EQ(orders.DBGridEh1->columnTitles(),
                  QStringList({"Дата", "№ ордера", "№ сопр. док-та", "Контрагент", "Склад", ""}));
        // The row count taken here lets the test check that exactly one order is added.
        int before = orders.DBGridEh1->visibleRowCount();
        // The header window's script runs later, when orders.Button1 opens it; Tag 1 marks the
        // new-order mode and Tag 0 the edit mode.
        modals.expect<TForm39>("Form39", [&](TForm39& header) {
            EXPECT_EQ(header.Caption(), "Ведение приходных ордеров (39)");
            EXPECT_EQ(header.Tag, 1);
            EXPECT_EQ(header.DateTimePicker1->date(), QDate::currentDate());
            // A key of -1 means no warehouse has been chosen yet.
            EXPECT_EQ(header.cb_department->KeyValue(), -1);
            // The first save, with neither supplier nor warehouse set, is refused with one
            // message.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            header.Button1->click();
            // Clicking Edit3 opens the supplier picker; the dataset is positioned on the supplier
            // before Button2 takes the current row.
            modals.expect<TForm34>("Form34", [&](TForm34& list) {
                EXPECT_EQ(list.Tag, int(TForm34::ForReceiptOrder));
                ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", "Металлсервис"));
                list.Button2->click();
            });
            QTest::mouseClick(header.Edit3, Qt::LeftButton);
            EXPECT_EQ(header.Edit3->text(), "ООО «Металлсервис»");
            // With the supplier set but the warehouse still missing, the save is refused a second
            // time.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            header.Button1->click();
            header.cb_department->setKeyValue(warehouse("Склад сырья №2"));
            header.DateTimePicker1->setDate(QDate(2031, 3, 5));
            header.Button1->click();
        });
        orders.Button1->click();
        EXPECT_EQ(orders.DBGridEh1->visibleRowCount(), before + 1);
        // The newest date first.
        EXPECT_EQ(orders.DBGridEh1->cellText(0, "date_in"), "05.03.2031");
        // An accompanying-document number left empty is stored as "0".
        EXPECT_EQ(orders.DBGridEh1->cellText(0, "id_accomp_doc"), "0");
        EXPECT_EQ(orders.DBGridEh1->cellText(0, "dep_caption"), "Склад сырья №2");

        ASSERT_TRUE(DataModule6->stock_in->Locate("date_in", QDate(2031, 3, 5)));
        modals.expect<TForm39>("Form39", [&](TForm39& header) {
            EXPECT_EQ(header.Tag, 0);
            EXPECT_EQ(header.Edit3->text(), "ООО «Металлсервис»");
            EXPECT_EQ(header.cb_department->KeyValue(), warehouse("Склад сырья №2"));
            // Typing "0077a" leaves "0077" in the stored order, so the trailing letter does not
            // reach the database.
            gestures::typeOver(header.Edit2, "0077a");
            header.Button1->click();
        });
        orders.Button2->click();
        EXPECT_EQ(currentCell(*orders.DBGridEh1, "id_accomp_doc"), "0077");

        // The supplier's order always keeps the newest first within a supplier, so it stays
        // ascending however often it is clicked; the number toggles.
        for (int click = 0; click < 2; ++click) {
            // Both clicks on the supplier column must give the same sort, with the supplier
            // ascending and the date descending within each supplier.
            gestures::clickTitle(*orders.DBGridEh1, "Контрагент");
            EXPECT_EQ(DataModule6->stock_in->Sort(), "jp_caption ASC, date_in DESC");
        }
        // The order-number column toggles instead: the first click sorts by id ascending, the
        // second by id descending.
        gestures::clickTitle(*orders.DBGridEh1, "№ ордера");
        EXPECT_EQ(DataModule6->stock_in->Sort(), "id ASC");
        gestures::clickTitle(*orders.DBGridEh1, "№ ордера");
        EXPECT_EQ(DataModule6->stock_in->Sort(), "id DESC");
        // After the descending sort the top row must hold the largest id among orders whose
        // department has a non-zero type, so the list contains only those orders.
        EXPECT_EQ(orders.DBGridEh1->cellText(0, "id"),
                  scalar("select max(si.id) from stk_stocks.stock_in si join "
                         "cmn_department.department d on d.id=si.id_department where d.type<>0"));
        orders.Button4->click();
    });
    // The edit must have reached the table, not only the grid: the order dated 5 March 2031
    // carries document "0077".
    EXPECT_EQ(scalar("select id_accomp_doc || '/' || to_char(date_in, 'DD.MM.YYYY') from "
                     "stk_stocks.stock_in where date_in='2031-03-05'"),
              "0077/05.03.2031");
}

TEST_F(ReceiptWindowsTest, DeletingOrders)
{
    qint64 open = openOrder("Круг ст45 ф20", "555");
    // The lowest order id is taken to be one of the seed orders that already has accepted lines.
    qint64 accepted = number("select min(id) from stk_stocks.stock_in");
    inOrders([&](TForm37& orders) {
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", accepted));
        // Deleting an order with accepted lines is refused before any confirmation is asked for.
        messages.expect("У ордера есть принятые строки спецификации!\nУдаление невозможно.",
                        ui::mrOk, "Ошибка");
        orders.Button3->click();
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", open));
        // Answering No keeps the open order, so only the second attempt, answered Yes, deletes it.
        messages.expect("Удалить ордер (будут удалены все строки спецификации)?", ui::mrNo);
        orders.Button3->click();
        messages.expect("Удалить ордер (будут удалены все строки спецификации)?", ui::mrYes);
        orders.Button3->click();
        EXPECT_FALSE(columnTexts(*orders.DBGridEh1, "id").contains(QString::number(open)));
        orders.Button4->click();
    });
    // Deleting the order also removes its lines, and the refused order is still in the table.
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in=%1")
                         .arg(open)),
              0);
    EXPECT_EQ(
        number(
            QStringLiteral("select count(*) from stk_stocks.stock_in where id=%1").arg(accepted)),
        1);
}

TEST_F(ReceiptWindowsTest, LinesAddedRefusedAcceptedAndDeleted)
{
    qint64 order = openOrder("Круг ст45 ф20", "555");
    qint64 round = item("Круг ст45 ф20");
    // The round bar's total count, summed over every warehouse, is taken before and after so that
    // the acceptance can be shown to add 10 exactly once.
    auto held = [&] {
        return scalar(QStringLiteral("select sum(count)::float8 from stk_stocks.stock where "
                                     "id_ii=%1")
                          .arg(round))
            .toDouble();
    };
    const double before = held();
    inOrders([&](TForm37& orders) {
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", order));
        // An order that still has open lines is drawn with this background colour.
        EXPECT_EQ(currentColour(*orders.DBGridEh1), ui::bgrColor(15658751));
        // The lines window opens only at the double-click on the orders row further down, and the
        // line window opens from lines.Button1.
        modals.expect<TForm38>("Form38", [&](TForm38& lines) {
            EXPECT_EQ(lines.Caption(), "Ведение спецификаций (38)");
            EXPECT_EQ(lines.DBEditEh1->text(), QString::number(order));
            EXPECT_EQ(lines.DBEditEh3->text(), "555");
            EXPECT_EQ(lines.DBEditEh4->text(), "ООО «Металлсервис»");
            EXPECT_EQ(lines.DBEditEh5->text(), "Склад сырья");
            EXPECT_EQ(columnTexts(*lines.DBGridEh1, "plus"), QStringList({"no"}));

            modals.expect<TForm40>("Form40", [&](TForm40& line) {
                EXPECT_EQ(line.GroupBox1->title(), "Приходный ордер № " + QString::number(order));
                // Saving the empty line is refused; the item picker then opens from Button5, and
                // Tag ForReceipt selects the picker's receipt mode.
                messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
                line.Button1->click();
                modals.expect<TForm3>("Form3", [&](TForm3& items) {
                    EXPECT_EQ(items.Tag, int(TForm3::ForReceipt));
                    ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", "RAL 9005 Чёрный"));
                    items.Button2->click();
                });
                line.Button5->click();
                EXPECT_EQ(line.Edit2->text(), "RAL 9005 Чёрный");
                EXPECT_FALSE(line.Label5->text().isEmpty());
                // Each refused pair is typed over the previous one and saved, and it must raise
                // exactly its own message: a malformed number, a second separator, a price too
                // large, or a quantity too large.
                struct Refused {
                    const char* quantity;
                    const char* price;
                    const char* message;
                } const refused[] = {
                    {"1..5", "10", "В поле «Количество» должно быть число, а не «1..5»."},
                    {"2", "1,2.3", "В поле «Цена» должно быть число, а не «1,2.3»."},
                    {"2", "100000000000", "Число в поле «Цена» слишком велико: «100000000000»."},
                    {"99999999999999", "1",
                     "Число в поле «Количество» слишком велико: "
                     "«99999999999999»."},
                };
                for (const Refused& r : refused) {
                    gestures::typeOver(line.Edit3, QString::fromUtf8(r.quantity));
                    gestures::typeOver(line.Edit4, QString::fromUtf8(r.price));
                    messages.expect(QString::fromUtf8(r.message), ui::mrOk, "Ошибка");
                    line.Button1->click();
                }
                // Quantity "2,5" and price "600" are accepted, so this last save adds the line and
                // raises no message.
                gestures::typeOver(line.Edit3, "2,5");
                gestures::typeOver(line.Edit4, "600");
                line.Button1->click();
            });
            lines.Button1->click();
            // The new line is listed before the round bar's line.
            EXPECT_EQ(columnTexts(*lines.DBGridEh1, "marka"),
                      QStringList({"RAL 9005 Чёрный", "Круг ст45 ф20"}));

            // The round bar's line into stock.
            ASSERT_TRUE(lines.spec_in->Locate("marka", "Круг ст45 ф20"));
            // A double-click accepts the current line into stock, and the row then shows "ok".
            gestures::doubleClickCurrentRow(*lines.DBGridEh1);
            EXPECT_EQ(currentCell(*lines.DBGridEh1, "plus"), "ok");
            EXPECT_EQ(currentCell(*lines.DBGridEh1, "marka"), "Круг ст45 ф20");
            // Again: nothing more.
            gestures::doubleClickCurrentRow(*lines.DBGridEh1);
            // An accepted line cannot be deleted; the open paint line can, after a Yes to the
            // confirmation.
            messages.expect("Невозможно удалить принятую строку спецификации!", ui::mrOk, "Ошибка");
            lines.Button3->click();

            ASSERT_TRUE(lines.spec_in->Locate("marka", "RAL 9005 Чёрный"));
            messages.expect("Удалить строку?", ui::mrYes, "Удаление");
            lines.Button3->click();
            EXPECT_EQ(columnTexts(*lines.DBGridEh1, "marka"), QStringList({"Круг ст45 ф20"}));
            lines.Button4->click();
        });
        // This double-click opens the lines window whose script is registered above.
        gestures::doubleClickCurrentRow(*orders.DBGridEh1);
        // Every line accepted: the order is no longer marked.
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", order));
        // Once every line of the order is accepted, the row is drawn with no background colour.
        EXPECT_EQ(currentColour(*orders.DBGridEh1), QColor());
        orders.Button4->click();
    });
    // The round bar's line held 10 units, so the total rises by 10, and exactly one accepted line
    // remains on the order.
    EXPECT_DOUBLE_EQ(held(), before + 10);
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where id_stock_in=%1 "
                                    "and accept")
                         .arg(order)),
              1);
}

// The buttons that lead to the issue, transfer and purchase windows open them.
TEST_F(ReceiptWindowsTest, ButtonsOpenTheIssueTransferAndPurchaseWindows)
{
    qint64 order = openOrder("Круг ст45 ф20", "555");
    inStock([&](TForm36& stock) {
        modals.expect<TForm47>("Form47", [&](TForm47& issues) {
            EXPECT_EQ(issues.Tag, 0);
            // The issue window opens from Button3 with Tag 0; the spec_out dataset is active only
            // while that window is open.
            EXPECT_TRUE(DataModule6->spec_out->Active());
            issues.Close();
        });
        stock.Button3->click();
        EXPECT_FALSE(DataModule6->spec_out->Active());
        modals.expect<TForm73>("Form73", [&](TForm73& transfer) {
            // The transfer window opens from Button2 and receives Tag 36.
            EXPECT_EQ(transfer.Tag, 36);
            transfer.Close();
        });
        stock.Button2->click();
        modals.expect<TForm37>("Form37", [&](TForm37& orders) {
            ASSERT_TRUE(DataModule6->stock_in->Locate("id", order));
            modals.expect<TForm38>("Form38", [&](TForm38& lines) {
                modals.expect<TForm65>("Form65", [&](TForm65& purchases) { purchases.Close(); });
                lines.Button6->click();
                lines.Button4->click();
            });
            // The cell button in the orders grid's untitled column opens the lines window, and its
            // Button6 opens the purchase window.
            gestures::clickCellButton(*orders.DBGridEh1, "");
            orders.Button4->click();
        });
        stock.Button1->click();
        stock.Button4->click();
    });
}

// Another workstation accepted the line a moment ago: the double-click says so, counts it
// no second time and shows the line as it stands.
TEST_F(ReceiptWindowsTest, LineAcceptedElsewhereMeanwhile)
{
    qint64 order = openOrder("Круг ст45 ф20", "555");
    qint64 round = item("Круг ст45 ф20");
    auto held = [&] {
        return scalar(QStringLiteral("select sum(count)::float8 from stk_stocks.stock where "
                                     "id_ii=%1")
                          .arg(round));
    };
    inOrders([&](TForm37& orders) {
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", order));
        modals.expect<TForm38>("Form38", [&](TForm38& lines) {
            EXPECT_EQ(currentCell(*lines.DBGridEh1, "plus"), "no");
            // Accepting the line directly through receipts::acceptLine stands for the other
            // workstation; the grid still shows the line as "no" afterwards.
            receipts::acceptLine(connection(), lines.spec_in->FieldByName("id").asInteger());
            const QString after = held();
            messages.expect("Строка спецификации уже принята на склад!", ui::mrOk, "Ошибка");
            // The double-click on the outdated row is refused with a message, and it reloads the
            // row as "ok" without changing the total.
            gestures::doubleClickCurrentRow(*lines.DBGridEh1);
            EXPECT_EQ(currentCell(*lines.DBGridEh1, "plus"), "ok");
            EXPECT_EQ(held(), after);
            lines.Button4->click();
        });
        // The double-click on the orders row is what opens the lines window registered above.
        gestures::doubleClickCurrentRow(*orders.DBGridEh1);
        orders.Button4->click();
    });
}

// A finished-goods order into the blanks warehouse names the shop it came from, a supplier
// order its supplier.
TEST_F(ReceiptWindowsTest, OrdersNameTheirSupplierOrTheShopTheyCameFrom)
{
    qint64 supplied = openOrder("Круг ст45 ф20", "555");
    // This order's source is the production shop's department instead of a supplier, and the grid
    // shows that department's caption in the supplier column.
    qint64 finished =
        plant.receiptOrder(warehouse("Склад заготовок"), warehouse("Производственный цех"));
    inOrders([&](TForm37& orders) {
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", finished));
        EXPECT_EQ(currentCell(*orders.DBGridEh1, "jp_caption"), "Производственный цех");
        EXPECT_EQ(currentCell(*orders.DBGridEh1, "dep_caption"), "Склад заготовок");
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", supplied));
        EXPECT_EQ(currentCell(*orders.DBGridEh1, "jp_caption"), "ООО «Металлсервис»");
        orders.Button4->click();
    });
}

// Lines accepted into a warehouse keep the order there; the rest of the header changes.
TEST_F(ReceiptWindowsTest, TheWarehouseOfAcceptedLinesStays)
{
    qint64 accepted = number("select min(id) from stk_stocks.stock_in");
    inOrders([&](TForm37& orders) {
        ASSERT_TRUE(DataModule6->stock_in->Locate("id", accepted));
        modals.expect<TForm39>("Form39", [&](TForm39& header) {
            // Moving an order that has accepted lines to another warehouse is refused; putting
            // back its own warehouse lets the rest of the header, here the document number, be
            // saved.
            header.cb_department->setKeyValue(warehouse("Склад сырья №2"));
            messages.expect("У ордера есть принятые строки спецификации!\nСклад изменить "
                            "нельзя.",
                            ui::mrOk, "Ошибка");
            header.Button1->click();
            header.cb_department->setKeyValue(warehouse("Склад сырья"));
            gestures::typeOver(header.Edit2, "1025");
            header.Button1->click();
        });
        orders.Button2->click();
        EXPECT_EQ(currentCell(*orders.DBGridEh1, "id_accomp_doc"), "1025");
        EXPECT_EQ(currentCell(*orders.DBGridEh1, "dep_caption"), "Склад сырья");
        orders.Button4->click();
    });
    // Every expected message must have been raised, and the stored warehouse must still be the
    // original one.
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(number(QStringLiteral("select id_department from stk_stocks.stock_in where id=%1")
                         .arg(accepted)),
              warehouse("Склад сырья"));
}

}  // namespace
