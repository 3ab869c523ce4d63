/*
 * Drives the purchase request windows from the main menu against the demo plant: the request list,
 * its header and line editors, the value editor, and the counterparty, employee and item pickers.
 * Each window runs modally, so its script is registered with modals.expect before the click that
 * opens it. Every expected message box is likewise registered before the click that raises it.
 * Tests check what the windows show while open and, after they close, what the database holds.
 * Requests and lines the tests need are written directly with addRequest and addLine.
 */
#include "AppFixture.h"
#include "Gestures.h"

#include <app/TForm1.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>
#include <supply/TForm60.h>
#include <supply/TForm61.h>
#include <supply/TForm62.h>
#include <supply/TForm63.h>
#include <supply/TForm66.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/DataGrid.h>
#include <ui/NumberBox.h>

namespace {

class PurchaseWindowsTest : public DemoAppTest {
protected:
    // Registers the list script, then opens the list from the menu; the script itself must close
    // the list.
    void inPurchaseList(std::function<void(TForm60&)> script)
    {
        modals.expect<TForm60>("Form60", std::move(script));
        Form1->N31Click();
    }

    // The counterparty list the next click opens chooses `caption`.
    void pickSupplier(int tag, const QString& caption)
    {
        // Only registers the picker; the caller's next click opens it. Tag tells which caller
        // opened it, and Button2 takes the counterparty located in the data module.
        modals.expect<TForm34>("Form34", [=](TForm34& list) {
            EXPECT_EQ(list.Tag, tag);
            ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", caption));
            list.Button2->click();
        });
    }

    void pickPerson(TForm61& header, const QString& caption)
    {
        // Unlike pickSupplier, this registers the employee picker and also clicks the header's
        // Button5 itself.
        modals.expect<TForm5>("Form5", [=](TForm5& list) {
            EXPECT_EQ(list.Tag, int(TForm5::ForPurchaseRequest));
            ASSERT_TRUE(DataModule6->workers->Locate("s_caption", caption));
            list.Button2->click();
        });
        header.Button5->click();
    }

    static QString cell(const ui::DataGrid& grid, const QString& field)
    {
        return grid.cellText(grid.currentIndex().row(), field);
    }

    // A request of the supplier without lines, made by production planning when `supplier`
    // is empty.
    qint64 addRequest(const QString& supplier)
    {
        // An empty supplier writes 0 in place of a counterparty id.
        QString jp = supplier.isEmpty()
            ? QString("0")
            : QString("(select id from cmn_contractor.jur_person where s_caption='%1')")
                  .arg(supplier);
        // Writes the request row directly with person 1, d_in 2031-05-20 and d_date an hour from
        // now, returning the new id.
        return number(QString("insert into stk_purchase.purchase_doc(id_jur_person, id_person, "
                              "d_in, d_date) values (%1, 1, '2031-05-20', now() + "
                              "interval '1 hour') returning id")
                          .arg(jp));
    }

    qint64 addLine(qint64 request, const QString& marka, double cnt, double price, int state)
    {
        // Adds a line for the item found by its marka, with `state` written as given.
        return plant.purchaseLine(request, plant.itemNamed(marka), cnt, price, state);
    }
};

TEST_F(PurchaseWindowsTest, NewRequestAndTheNextStartsWithItsSupplierAndEmployee)
{
    long long before = number("select count(*) from stk_purchase.purchase_doc");
    inPurchaseList([&](TForm60& list) {
        EXPECT_EQ(list.Caption(), "Завки на закупку (60)");
        EXPECT_EQ(list.DBGridEh1->columnTitles(),
                  QStringList({"№ заявки", "Исполнитель", "Контрагент", "Дата поставки",
                               "Дата заведения", "Сумма", "Заявка", ""}));
        modals.expect<TForm61>("Form61", [&](TForm61& header) {
            EXPECT_EQ(header.Caption(), "Ведение данных (61)");
            EXPECT_EQ(header.GroupBox1->title(), "Заявка на закупку");
            // A new request opens with Tag 1 and tomorrow's date as the default supply date.
            EXPECT_EQ(header.Tag, 1);
            EXPECT_EQ(header.DateTimePicker1->date(), QDate::currentDate().addDays(1));
            pickSupplier(TForm34::ForPurchaseRequest, "Металлсервис");
            // Button3 opens the counterparty picker registered just above; the edit then shows the
            // full legal name.
            header.Button3->click();
            EXPECT_EQ(header.Edit1->text(), "ООО «Металлсервис»");
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            // Saving with no employee yet is refused.
            header.Button1->click();
            pickPerson(header, "Кестова Анна Петровна");
            header.DateTimePicker1->setDate(QDate(2031, 4, 2));
            // With supplier, employee and date set, Button1 saves and closes the header.
            header.Button1->click();
        });
        list.Button1->click();
        // The new request becomes the first and current row, showing its date as dd.MM.yyyy.
        EXPECT_EQ(list.DBGridEh1->currentIndex().row(), 0);
        EXPECT_EQ(cell(*list.DBGridEh1, "s_jp_caption"), "ООО «Металлсервис»");
        EXPECT_EQ(cell(*list.DBGridEh1, "s_person_caption"), "Кестова Анна Петровна");
        EXPECT_EQ(cell(*list.DBGridEh1, "d_in"), "02.04.2031");

        // The next new request offers the same supplier and employee.
        modals.expect<TForm61>("Form61", [&](TForm61& header) {
            EXPECT_EQ(header.Edit1->text(), "ООО «Металлсервис»");
            EXPECT_EQ(header.Edit2->text(), "Кестова Анна Петровна");
            // Cancelling the prefilled header adds nothing, as the final count of exactly one more
            // request shows.
            header.Button2->click();
        });
        list.Button1->click();
        list.Button4->click();
    });
    EXPECT_FALSE(Form60->purchase_doc->Active());
    EXPECT_EQ(number("select count(*) from stk_purchase.purchase_doc"), before + 1);
    EXPECT_EQ(scalar("select jp.s_caption || '/' || p.s_caption || '/' || pd.d_in from "
                     "stk_purchase.purchase_doc pd join cmn_contractor.jur_person jp on "
                     "jp.id=pd.id_jur_person join cmn_contractor.person p on p.id=pd.id_person "
                     "order by pd.id desc limit 1"),
              "Металлсервис/Кестова Анна Петровна/2031-04-02");
}

TEST_F(PurchaseWindowsTest, LinesNeedASupplierNamedFromTheList)
{
    // Request with counterparty 0, that is, no supplier.
    qint64 request = addRequest(QString());
    inPurchaseList([&](TForm60& list) {
        ASSERT_TRUE(list.purchase_doc->Locate("id", request));
        int row = list.purchase_doc->RecNo();
        messages.expect("Необходимо указать контрагента!", ui::mrOk, "Ошибка");
        // Opening the lines of a request without a counterparty is refused.
        gestures::doubleClickCurrentRow(*list.DBGridEh1);
        pickSupplier(TForm34::ForPurchaseList, "Уралтехснаб");
        // The counterparty cell button opens the picker with Tag ForPurchaseList and stores the
        // choice on the row; the current row must not move.
        gestures::clickCellButton(*list.DBGridEh1, "Контрагент");
        EXPECT_EQ(list.purchase_doc->RecNo(), row);
        EXPECT_EQ(cell(*list.DBGridEh1, "s_jp_caption"), "АО «Уралтехснаб»");
        modals.expect<TForm62>("Form62", [&](TForm62& lines) {
            EXPECT_EQ(lines.Caption(), "Заявка на закупку (62)");
            EXPECT_EQ(lines.DBEditEh1->text(), QString::number(request));
            EXPECT_EQ(lines.DBEditEh2->text(), "АО «Уралтехснаб»");
            EXPECT_EQ(lines.DBEditEh3->text(), "20.05.2031");
            lines.Button4->click();
        });
        // The button of the untitled last column opens the lines window, which shows the request
        // number, supplier and d_in.
        gestures::clickCellButton(*list.DBGridEh1, "");
        list.Button4->click();
    });
}

TEST_F(PurchaseWindowsTest, LinesAddedPricedReleasedAndTheSumFollows)
{
    qint64 request = addRequest("Металлсервис");
    inPurchaseList([&](TForm60& list) {
        ASSERT_TRUE(list.purchase_doc->Locate("id", request));
        modals.expect<TForm62>("Form62", [&](TForm62& lines) {
            EXPECT_EQ(lines.DBGridEh1->columnTitles(),
                      QStringList({"МТР", "Количество", "Ед. изм.", "Цена", "Состояние"}));
            modals.expect<TForm63>("Form63", [&](TForm63& line) {
                EXPECT_EQ(line.Caption(), "Закупка (63)");
                EXPECT_EQ(line.GroupBox1->title(),
                          "Заявка на закупку № " + QString::number(request));
                // Item picker opened by the line window's Button5; the demo product is not offered
                // there, the demo material is.
                modals.expect<TForm3>("Form3", [](TForm3& items) {
                    EXPECT_EQ(items.Tag, int(TForm3::ForPurchase));
                    // Only materials and paints are bought.
                    EXPECT_FALSE(DataModule6->inventory_items->Locate("marka", "Кронштейн КР-1"));
                    ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", "Круг ст45 ф20"));
                    items.Button2->click();
                });
                line.Button5->click();
                EXPECT_EQ(line.Edit2->text(), "Круг ст45 ф20");
                EXPECT_EQ(line.Label2->text(), "кг");
                // A typed point shows as a decimal comma.
                gestures::type(line.Edit3, "12.5");
                EXPECT_EQ(line.Edit3->text(), "12,5");
                gestures::type(line.Edit1, "1,2,3");
                // A value with two separators is refused by the price check; the window stays open
                // for the retyped price.
                messages.expect("В поле «Цена» должно быть число, а не «1,2,3».", ui::mrOk,
                                "Ошибка");
                line.Button1->click();
                gestures::typeOver(line.Edit1, "100");
                // Saves the line with need 12.5 and price 100.
                line.Button1->click();
            });
            // Button1 of the lines window opens the line window registered above; the new line
            // starts in state Оформление.
            lines.Button1->click();
            EXPECT_EQ(columnTexts(*lines.DBGridEh1, "s_state"), QStringList({"Оформление"}));
            EXPECT_EQ(cell(*lines.DBGridEh1, "ii_s_caption"), "Круг ст45 ф20");

            // Opened from the quantity cell, Form66 edits the quantity, labelled Кол-во.
            modals.expect<TForm66>("Form66", [&](TForm66& value) {
                EXPECT_EQ(value.Caption(), "Ведение цены (66)");
                EXPECT_EQ(value.Label7->text(), "Кол-во:");
                EXPECT_EQ(value.GroupBox1->title(), "Круг ст45 ф20");
                gestures::typeOver(value.Edit1, "10");
                // 10 is below the need of 12.5 and is refused; 20 is then accepted.
                messages.expect("Количество не может быть меньше потребности", ui::mrOk, "Ошибка");
                value.Button1->click();
                gestures::typeOver(value.Edit1, "20");
                value.Button1->click();
            });
            gestures::clickCellButton(*lines.DBGridEh1, "Количество");

            // A double-click toggles the line to Закупка. Such a line cannot be deleted, and a
            // second double-click returns it to Оформление.
            gestures::doubleClickCurrentRow(*lines.DBGridEh1);
            EXPECT_EQ(cell(*lines.DBGridEh1, "s_state"), "Закупка");
            messages.expect("Невозможно удалить принятую строку спецификации!", ui::mrOk, "Ошибка");
            lines.Button3->click();
            gestures::doubleClickCurrentRow(*lines.DBGridEh1);
            EXPECT_EQ(cell(*lines.DBGridEh1, "s_state"), "Оформление");
            lines.Button4->click();
        });
        gestures::doubleClickCurrentRow(*list.DBGridEh1);
        // The request sum is quantity × price, 20 × 100 = 2000, shown with space grouping and a
        // decimal comma.
        EXPECT_EQ(cell(*list.DBGridEh1, "all_price"), "2 000,00");
        list.Button4->click();
    });
    // Quantity raised to 20, need kept at 12.5, price 100, and state 0 again after the two
    // toggles.
    EXPECT_EQ(scalar(QString("select cnt::float8 || '/' || cnt_need::float8 || '/' || "
                             "gds_price::float8 || '/' || state from stk_purchase.purchase_spec "
                             "where id_purchase_doc=%1")
                         .arg(request)),
              "20/12.5/100/0");
}

TEST_F(PurchaseWindowsTest, TypedValuesThatAreNoNumbersOrTooLargeAreRefused)
{
    qint64 request = addRequest("Металлсервис");
    // A line of 4 at price 50 in state 0.
    qint64 line = addLine(request, "Круг ст45 ф20", 4, 50, 0);
    // Each case types a value into the price editor and expects its refusal. The last has 12 whole
    // digits, above the 11 whole and 4 decimal digits the message names.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Цена не может быть 0"},
        {",,", "В поле «Цена» должно быть число, а не «,,»."},
        {"1,2,3", "В поле «Цена» должно быть число, а не «1,2,3»."},
        {"123456789012",
         "В поле «Цена» слишком большое число «123456789012»: не больше "
         "99999999999,9999."},
    };
    for (const Case& c : cases) {
        // The editor opens on the stored price with four decimals; after the refusal, Button2
        // leaves without saving.
        modals.expect<TForm66>("Form66", [&](TForm66& value) {
            EXPECT_EQ(value.Label7->text(), "Цена:");
            EXPECT_EQ(value.Edit1->text(), "50,0000");
            gestures::typeOver(value.Edit1, QString::fromUtf8(c.typed));
            messages.expect(QString::fromUtf8(c.message), ui::mrOk, "Ошибка");
            value.Button1->click();
            value.Button2->click();
        });
        // editPrice opens the Form66 registered above and must return false for every refused
        // case.
        EXPECT_FALSE(Form66->editPrice(line, "Круг ст45 ф20", "50.0000")) << c.typed;
    }
    // The price is still 50 after all four refusals.
    EXPECT_EQ(scalar(QString("select gds_price::float8 from stk_purchase.purchase_spec "
                             "where id=%1")
                         .arg(line)),
              "50");
}

// A request with a released line or one in stock stays, as such a line does; one whose lines
// are all being prepared goes with them.
TEST_F(PurchaseWindowsTest, RequestDeletedOnlyWhileItsLinesAreBeingPrepared)
{
    // "released" mixes a prepared and a released line, "inStock" holds one line in state 2, and
    // "prepared" has only lines in state 0.
    qint64 released = addRequest("Металлсервис");
    addLine(released, "Круг ст45 ф20", 4, 50, 0);
    addLine(released, "Лист г/к 3 мм ст3", 4, 50, 1);
    qint64 inStock = addRequest("Металлсервис");
    addLine(inStock, "RAL 9005 Чёрный", 4, 50, 2);
    qint64 prepared = addRequest("Уралтехснаб");
    addLine(prepared, "Круг ст45 ф20", 4, 50, 0);
    addLine(prepared, "Лист г/к 3 мм ст3", 4, 50, 0);
    inPurchaseList([&](TForm60& list) {
        // Each kept request is refused with the same message, and no confirmation is asked first.
        for (qint64 kept : {released, inStock}) {
            ASSERT_TRUE(list.purchase_doc->Locate("id", kept));
            messages.expect("В заявке есть принятые строки спецификации!\nУдаление невозможно.",
                            ui::mrOk, "Ошибка");
            list.Button3->click();
        }
        ASSERT_TRUE(list.purchase_doc->Locate("id", prepared));
        // Only the request of prepared lines asks for confirmation; answering Yes deletes it.
        messages.expect("Удалить заявку (будут удалены все строки спецификации)?", ui::mrYes,
                        "Удаление");
        list.Button3->click();
        const QStringList shown = columnTexts(*list.DBGridEh1, "id");
        EXPECT_FALSE(shown.contains(QString::number(prepared)));
        EXPECT_TRUE(shown.contains(QString::number(released)));
        EXPECT_TRUE(shown.contains(QString::number(inStock)));
        list.Button4->click();
    });
    // Every registered message box must have appeared.
    EXPECT_TRUE(messages.allAnswered());
    // Three lines remain: the two of "released" and the one of "inStock"; the two of "prepared"
    // went with their request.
    EXPECT_EQ(number(QString("select count(*) from stk_purchase.purchase_spec where "
                             "id_purchase_doc in (%1, %2, %3)")
                         .arg(released)
                         .arg(inStock)
                         .arg(prepared)),
              3);
}

}  // namespace
