// The shipment windows as the office and the storekeeper use them.
#include "ShippingPlant.h"

#include "Gestures.h"

#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>
#include <shipping/TForm67.h>
#include <shipping/TForm68.h>
#include <shipping/TForm69.h>
#include <shipping/TForm70.h>
#include <shipping/TForm71.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <Waiting.h>
#include <db/ChangeFeed.h>
#include <db/Query.h>
#include <plant/shipping/Shipments.h>
#include <ui/DataGrid.h>
#include <ui/NumberBox.h>

namespace {

// Joins the shipping plant's data to the demo application, so the windows open over both the demo
// records and the plant's brackets, request and shipment. Each helper registers a handler with
// `modals` or `messages` before the click or call that opens the window or raises the message,
// because the handler has to be waiting when the modal appears.
class ShippingWindowsTest : public ShippingPlant<DemoAppTest> {
protected:
    static QString cell(const ui::DataGrid& grid, const QString& field)
    {
        // Reads the grid's current row, so the answer depends on where the cursor stands; callers
        // move it with Locate first or read it right after an action that leaves it on the row in
        // question.
        return grid.cellText(grid.currentIndex().row(), field);
    }

    // The plant's request opened from the list in `mode`.
    void inLines(TForm67::Mode mode, std::function<void(TForm69&)> script)
    {
        // The list is expected before `browse`/`browseWarehouse` opens it. Inside, Form69 is
        // registered before the double-click opens it, so `script` runs while the list is still
        // open. Button4 then closes the list.
        modals.expect<TForm67>("Form67", [&](TForm67& list) {
            // The list carries its mode in `Tag` as an int. Button1 must be shown only to the
            // office.
            EXPECT_EQ(list.Tag, int(mode));
            EXPECT_EQ(list.Button1->isVisible(), mode == TForm67::Office);
            // Stands on the plant's shipment request, so the double-click below opens that
            // request's lines and not another one.
            ASSERT_TRUE(list.stock_out->Locate("id", shipment));
            modals.expect<TForm69>("Form69", script);
            gestures::doubleClickCurrentRow(*list.DBGridEh1);
            list.Button4->click();
        });
        if (mode == TForm67::Office)
            Form67->browse();
        else
            Form67->browseWarehouse();
    }

    // "Добавить" on the lines: the candidate `productionLine` chosen, Form71 run by `quantity`.
    void addThrough(TForm69& lines, long long productionLine,
                    std::function<void(TForm71&)> quantity)
    {
        // Copies `productionLine` and `quantity` into the handler, which runs during
        // `lines.Button1->click()` below.
        modals.expect<TForm70>("Form70", [=](TForm70& candidates) {
            ASSERT_TRUE(candidates.app_spec->Locate("id", productionLine));
            // A null `quantity` means no quantity window is expected, as when the candidate is
            // refused before one opens (the duplicate position).
            if (quantity)
                modals.expect<TForm71>("Form71", quantity);
            candidates.Button1->click();
            // Button4 closes the candidates window only when Button1 has left it open, for example
            // after the quantity window was cancelled or a refusal message was shown.
            if (candidates.isVisible())
                candidates.Button4->click();
        });
        lines.Button1->click();
    }

    // The "!" of the current line as the grid draws it.
    static bool ticked(const ui::DataGrid& grid)
    {
        int column = int(grid.columnTitles().indexOf("!"));
        // Reads the check state the grid draws for the "!" column of the current row, not the
        // field value behind it.
        QModelIndex index = grid.model()->index(grid.currentIndex().row(), column);
        return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    static void clickCell(ui::DataGrid& grid, const QString& title)
    {
        int column = int(grid.columnTitles().indexOf(title));
        // Stops the click when the grid has no column with that title; otherwise the click would
        // land at an invalid cell.
        ASSERT_GE(column, 0);
        QModelIndex index = grid.model()->index(grid.currentIndex().row(), column);
        // Clicks the centre of the cell's visual rectangle on the viewport, as a mouse would, so
        // the grid's own click handling decides the result.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
};

TEST_F(ShippingWindowsTest, NewRequestNeedsItsEmployeeAndCustomer)
{
    modals.expect<TForm67>("Form67", [&](TForm67& list) {
        EXPECT_EQ(list.Caption(), "Заявки на отгрузку (67)");
        EXPECT_EQ(list.DBGridEh1->columnTitles(),
                  QStringList({"Дата отгрузки", "№ ордера", "Исполнитель", "Контрагент"}));
        // The header window for a new request opens from the list's Button1 (registered below). A
        // `Tag` of 1 and today's date mark a new header.
        modals.expect<TForm68>("Form68", [&](TForm68& header) {
            EXPECT_EQ(header.Caption(), "Ведение заявки(68)");
            EXPECT_EQ(header.GroupBox1->title(), "Заявка на отгрузку");
            EXPECT_EQ(header.Tag, 1);
            EXPECT_EQ(header.DateT->date(), QDate::currentDate());
            // Saving with neither employee nor customer is refused with this message.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            header.Button1->click();
            modals.expect<TForm5>("Form5", [](TForm5& people) {
                EXPECT_EQ(people.Tag, int(TForm5::ForShipment));
                ASSERT_TRUE(DataModule6->workers->Locate("s_caption", "Кестова Анна Петровна"));
                people.Button2->click();
            });
            // Button5 opens the people list in its shipment mode, and the chosen worker's name
            // lands in Edit2.
            header.Button5->click();
            EXPECT_EQ(header.Edit2->text(), "Кестова Анна Петровна");
            // An employee alone is still not enough.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            header.Button1->click();
            modals.expect<TForm34>("Form34", [](TForm34& partners) {
                EXPECT_EQ(partners.Tag, int(TForm34::ForShipment));
                ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", "СтройМонтаж"));
                partners.Button2->click();
            });
            // Button3 opens the partner list, and the customer's full name, not its short caption,
            // lands in Edit1.
            header.Button3->click();
            EXPECT_EQ(header.Edit1->text(), "ООО «СтройМонтаж»");
            header.DateT->setDate(QDate(2031, 6, 15));
            header.Button1->click();
        });
        list.Button1->click();
        // After saving, the list stands on the new request at the first row, showing its employee,
        // customer and date.
        EXPECT_EQ(list.DBGridEh1->currentIndex().row(), 0);
        EXPECT_EQ(cell(*list.DBGridEh1, "p_caption"), "Кестова Анна Петровна");
        EXPECT_EQ(cell(*list.DBGridEh1, "jp_caption"), "ООО «СтройМонтаж»");
        EXPECT_EQ(cell(*list.DBGridEh1, "date_out"), "15.06.2031");
        list.Button4->click();
    });
    Form67->browse();
    // Closing the list also closes its dataset.
    EXPECT_FALSE(Form67->stock_out->Active());
}

TEST_F(ShippingWindowsTest, TheOfficePutsFinishedGoodsOnARequestAndTakesThemOff)
{
    inLines(TForm67::Office, [&](TForm69& lines) {
        EXPECT_EQ(lines.Caption(), "Спецификация (69)");
        // The lines window shows the shipment's id, its customer and its employee from the plant.
        EXPECT_EQ(lines.DBEditEh1->text(), QString::number(shipment));
        EXPECT_EQ(lines.DBEditEh2->text(), "ООО «Заказчик»");
        EXPECT_EQ(lines.DBEditEh4->text(), "Петров П.П.");
        EXPECT_TRUE(lines.Button1->isEnabled());
        EXPECT_TRUE(lines.Button3->isEnabled());
        // In office mode, adding (Button1) and removing (Button3) are enabled and shipping
        // (Button5) is not.
        EXPECT_FALSE(lines.Button5->isEnabled());

        // The employee's candidates only, until "Все" is ticked.
        modals.expect<TForm70>("Form70", [&](TForm70& candidates) {
            EXPECT_EQ(candidates.Caption(), "Спецификация (70)");
            EXPECT_FALSE(candidates.CheckBox1->isChecked());
            // Only the two lines of the request's employee are offered, in id order.
            EXPECT_EQ(columnTexts(*candidates.DBGridEh2, "id"),
                      QStringList({QString::number(line), QString::number(otherLine)}));
            // Free finished stock of black brackets: 4 + 8, once.
            EXPECT_EQ(columnTexts(*candidates.DBGridEh2, "s_count"), QStringList({"12", "12"}));
            // Ticking "Все" widens the list past the employee, and unticking narrows it back to
            // the two lines.
            candidates.CheckBox1->click();
            EXPECT_GT(candidates.DBGridEh2->visibleRowCount(), 2);
            candidates.CheckBox1->click();
            EXPECT_EQ(candidates.DBGridEh2->visibleRowCount(), 2);
            candidates.Button4->click();
        });
        lines.Button1->click();

        // Cancelled: nothing added.
        addThrough(lines, line, [](TForm71& q) { q.Button2->click(); });
        EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), 0);

        addThrough(lines, line, [&](TForm71& q) {
            EXPECT_EQ(q.Caption(), "Ввод количества (71)");
            // The window proposes the line's 10 pieces made.
            EXPECT_EQ(q.Edit1->text(), "10");
            gestures::erase(q.Edit1);
            // An emptied quantity box is refused with this message.
            messages.expect("Цена не может быть 0", ui::mrOk, "Ошибка");
            q.Button1->click();
            gestures::type(q.Edit1, "11");
            // 11 is above the 10 made, so it is refused.
            messages.expect("Количество не может быть меньше потребности", ui::mrOk, "Ошибка");
            q.Button1->click();
            // 6 is accepted and becomes the new shipment line.
            gestures::typeOver(q.Edit1, "6");
            q.Button1->click();
        });
        EXPECT_EQ(columnTexts(*lines.DBGridEh1, "marka"), QStringList({"Кронштейн"}));
        EXPECT_EQ(cell(*lines.DBGridEh1, "cnt_gds"), "6");
        // The 6 pieces are also reserved in stock ("cnt_stk"), and the line starts in the
        // "Отгрузка" state.
        EXPECT_EQ(cell(*lines.DBGridEh1, "cnt_stk"), "6");
        EXPECT_EQ(cell(*lines.DBGridEh1, "s_ral"), "RAL 9005");
        EXPECT_EQ(cell(*lines.DBGridEh1, "s_state"), "Отгрузка");
        // Confirming is the storekeeper's.
        gestures::doubleClickCurrentRow(*lines.DBGridEh1);
        EXPECT_FALSE(ticked(*lines.DBGridEh1));

        // The same product from another production line.
        messages.expect("Такая позиция есть в спецификации!", ui::mrOk, "Ошибка");
        // The second production line is the same product in the same colour, so after the message
        // it is refused and no quantity window opens; the shipment keeps one row.
        addThrough(lines, otherLine, nullptr);
        EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), 1);
        // The production line is now in state 4, with 6 on a shipment.
        EXPECT_EQ(requestLine(line), "4 6");
        // The 6 reserved pieces take all 4 of the first black row in ГП-1, then 2 of the 8 in
        // ГП-2. The white row and the raw-material row stay unreserved.
        EXPECT_EQ(stock(), "4/4 8/2 5/0 7/0");

        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        // Removal needs a Yes to the question and leaves the shipment empty.
        lines.Button3->click();
        EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), 0);
        lines.Button4->click();
    });
    // Removing the row gives everything back: the line returns to state 3 with nothing on a
    // shipment, and both reservations drop to 0.
    EXPECT_EQ(requestLine(line), "3 0");
    EXPECT_EQ(stock(), "4/0 8/0 5/0 7/0");
}

TEST_F(ShippingWindowsTest, TheStorekeeperConfirmsAndShips)
{
    // The line is put on the shipment through the same code the windows use, with all 10 pieces
    // and without going through the windows.
    qint64 shipmentLine = shipments::addLine(connection(), shipment, line, 10);
    inLines(TForm67::Warehouse, [&](TForm69& lines) {
        ASSERT_TRUE(lines.app_spec->Locate("id", shipmentLine));
        EXPECT_FALSE(lines.Button1->isEnabled());
        EXPECT_FALSE(lines.Button3->isEnabled());
        // In warehouse mode the buttons are the other way round: only shipping is enabled.
        EXPECT_TRUE(lines.Button5->isEnabled());
        // Shipping an unconfirmed line is refused with this message.
        messages.expect(QString::fromUtf8(shipments::kNotConfirmed), ui::mrOk, "Ошибка");
        lines.Button5->click();

        // On and off by double-click, on again by the "!" column.
        gestures::doubleClickCurrentRow(*lines.DBGridEh1);
        EXPECT_TRUE(ticked(*lines.DBGridEh1));
        gestures::doubleClickCurrentRow(*lines.DBGridEh1);
        EXPECT_FALSE(ticked(*lines.DBGridEh1));
        clickCell(*lines.DBGridEh1, "!");
        EXPECT_TRUE(ticked(*lines.DBGridEh1));

        // Once the line is confirmed, shipping it turns its state to "Отгружено".
        lines.Button5->click();
        EXPECT_EQ(cell(*lines.DBGridEh1, "s_state"), "Отгружено");
        // Shipped is final.
        gestures::doubleClickCurrentRow(*lines.DBGridEh1);
        // A shipped line stays ticked after a double-click, and shipping it again is refused.
        EXPECT_TRUE(ticked(*lines.DBGridEh1));
        messages.expect(QString::fromUtf8(shipments::kAlreadyShipped), ui::mrOk, "Ошибка");
        lines.Button5->click();
        lines.Button4->click();
    });
    // Shipping 10 empties the 4 pieces of ГП-1 and takes 6 of the 8 in ГП-2, leaving 2. No reserve
    // is left, and the white and raw-material rows are untouched.
    EXPECT_EQ(stock(), "0/0 2/0 5/0 7/0");
    // The production line ends in state 5, with all 10 shipped.
    EXPECT_EQ(requestLine(line), "5 10");
}

// Another storekeeper confirms and ships the line while the request's lines are open: within a
// second the list shows it shipped.
TEST_F(ShippingWindowsTest, TheOpenLinesFollowALineShippedElsewhere)
{
    qint64 shipmentLine = shipments::addLine(connection(), shipment, line, 10);
    // A second workstation with its own connection, standing for the other storekeeper.
    auto other = workstation();
    inLines(TForm67::Warehouse, [&](TForm69& lines) {
        // Waits until this workstation listens for server changes, so the change the other one
        // makes below is not missed.
        ASSERT_TRUE(
            processEventsUntil([] { return DataModule6->ADO_DB->changes()->listening(); }));
        ASSERT_TRUE(lines.app_spec->Locate("id", shipmentLine));
        // The other workstation confirms and then ships, in that order, since an unconfirmed line
        // is refused.
        shipments::toggleConfirmed(*other, shipmentLine);
        shipments::ship(*other, shipmentLine);
        ASSERT_TRUE(processEventsUntil(
            [&] { return cell(*lines.DBGridEh1, "s_state") == "Отгружено"; }, 1000))
            << "the list did not follow within a second";
        EXPECT_TRUE(ticked(*lines.DBGridEh1));
        // After the grid re-reads, the cursor is still on the same shipment line.
        EXPECT_EQ(lines.app_spec->FieldByName("id").asInteger(), shipmentLine);
        lines.Button4->click();
    });
}

// A new user of the demo plant finds the received black brackets and ships them.
TEST_F(ShippingWindowsTest, TheDemoPlantHasFinishedGoodsToShip)
{
    // `number` reads the single value each query returns. Here it finds the demo's received
    // bracket line (`accept_stock = 2`, state 3), the shipment request of СтройМонтаж and that
    // request's employee.
    long long ready = number("select a.id from mnf_app.app_spec a join "
                             "cmn_inventory_items.inventory_items ii on ii.id = a.id_ii where "
                             "ii.marka = 'Кронштейн КР-1' and a.accept_stock = 2 and a.state = 3");
    long long request = number("select so.id from stk_stocks.stock_out so join "
                               "cmn_contractor.jur_person jp on jp.id = so.id_jur_pers where "
                               "jp.s_caption = 'СтройМонтаж'");
    long long person = number(QStringLiteral("select id_person from stk_stocks.stock_out where "
                                             "id=%1")
                                  .arg(request));
    // The candidates window is expected before `openNew` opens it for the request and its
    // employee.
    modals.expect<TForm70>("Form70", [&](TForm70& candidates) {
        ASSERT_TRUE(candidates.app_spec->Locate("id", ready));
        // The demo holds 40 free pieces for this line. Its proposed 25 is accepted as it stands.
        EXPECT_EQ(cell(*candidates.DBGridEh2, "s_count"), "40");
        modals.expect<TForm71>("Form71", [](TForm71& q) {
            EXPECT_EQ(q.Edit1->text(), "25");
            q.Button1->click();
        });
        candidates.Button1->click();
    });
    EXPECT_TRUE(Form70->openNew(request, person));
    long long shipmentLine = number(QStringLiteral("select id from stk_stocks.spec_out where "
                                                   "id_stock_out=%1")
                                        .arg(request));
    // `toggleConfirmed` reports true once the line is confirmed, so shipping may follow.
    EXPECT_TRUE(shipments::toggleConfirmed(connection(), shipmentLine));
    shipments::ship(connection(), shipmentLine);
    EXPECT_EQ(scalar(QStringLiteral("select state from mnf_app.app_spec where id=%1").arg(ready)),
              "5");
    // Shipping 25 from 40 leaves 15 in the finished-goods warehouse, with its reserve released.
    EXPECT_EQ(scalar("select trim_scale(s.count) || '/' || trim_scale(s.reserve) from "
                     "stk_stocks.stock s join cmn_department.department d on d.id = s.id_stock "
                     "where d.s_caption = 'Склад готовой продукции'"),
              "15/0");
}

}  // namespace
