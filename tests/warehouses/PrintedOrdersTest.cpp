// Receipt orders on paper: saved as PDF from their windows and read back.
#include "AppFixture.h"
#include "PdfText.h"

#include <warehouses/TForm38.h>
#include <warehouses/TForm53.h>

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <ui/GridPrint.h>
#include <warehouses/PrintedOrders.h>

namespace {

// A supplier's order of two lines to the raw-material warehouse, one of them priced to a
// fraction of a kopeck: 3 × 20.125 = 60.375 prints as 60,38 and the total follows the lines
// printed (200 + 60,38), not the unrounded sum. Lines go by name, Latin before Cyrillic.
// A finished-goods order from the workshop: 10 brackets of request `request` worth 1234,5.
class PrintedOrdersTest : public AppTest {
protected:
    // The fixture builds its own data: a kg unit with rounding 3, a supplier, a raw warehouse with
    // a two-line order, and a finished-goods order from the workshop tied to a request line
    // already received.
    void SetUp() override
    {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        kg = number("insert into cmn_msm.msm(s_caption, s_identification, s_code, n_round) "
                    "values ('Килограмм', 'кг', '166', 3) returning id");
        const qint64 supplier =
            number("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values "
                   "('Металлсервис', 'ООО «Металлсервис»') returning id");
        const qint64 raw = department("Склад сырья", 2);
        const qint64 sheet = item("Лист г/к 3 мм", kg);
        const qint64 paint = item("RAL 9005 Чёрный", kg);
        receipt = number(QStringLiteral("insert into stk_stocks.stock_in(date_in, "
                                        "id_accomp_doc, id_jur_pers, id_department) values "
                                        "('2026-03-05', 'ТН-1024', %1, %2) returning id")
                             .arg(supplier)
                             .arg(raw));
        // The two lines are 10 at 20 (accepted) and 3 at 20.125 (not accepted), both in kg through
        // %4.
        exec(QStringLiteral("insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, "
                            "cnt_gds, price, accept) values (%1, %2, %4, 10, 20, true), (%1, "
                            "%3, %4, 3, 20.125, false)")
                 .arg(receipt)
                 .arg(sheet)
                 .arg(paint)
                 .arg(kg));

        const qint64 workshop = department("Производственный цех", 3);
        const qint64 finishedStock = department("Склад готовой продукции", 0);
        const qint64 bracket = item("Кронштейн КР-1", 4);
        const qint64 customer = number("insert into cmn_contractor.jur_person(s_caption) "
                                       "values ('Заказчик') returning id");
        request = number(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, d_mnf, "
                                        "d_out) values (%1, current_date, current_date) "
                                        "returning id")
                             .arg(customer));
        // The request line is fully done (10 of 10) in state 3 with accept_stock 2, so the
        // finished order's line refers to a received line.
        const qint64 line = number(QStringLiteral("insert into mnf_app.app_spec(id_app_doc, "
                                                  "id_ii, cnt, done, price, state, "
                                                  "accept_stock) values (%1, %2, 10, 10, 150, "
                                                  "3, 2) returning id")
                                       .arg(request)
                                       .arg(bracket));
        finished = number(QStringLiteral("insert into stk_stocks.stock_in(date_in, "
                                         "id_accomp_doc, id_jur_pers, id_department) values "
                                         "('2026-03-06', '0', %1, %2) returning id")
                              .arg(workshop)
                              .arg(finishedStock));
        // The test expects the stored 1234.5 to print as the line sum and 1234.5 / 10 = 123,45 as
        // the price.
        exec(QStringLiteral("insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, "
                            "cnt_gds, price, id_app_spec, accept) values (%1, %2, 4, 10, "
                            "1234.5, %3, true)")
                 .arg(finished)
                 .arg(bracket)
                 .arg(line));
        // The PDF path hook is saved and replaced. The offered name is recorded, and a path inside
        // the temporary directory is returned with its extension stripped. written() then looks
        // for that name plus ".pdf".
        previous = ui::askPdfPath;
        ui::askPdfPath = [this](QWidget*, const QString& offered) {
            suggested = offered;
            return dir.filePath(QFileInfo(offered).completeBaseName());
        };
    }

    void TearDown() override
    {
        // The saved hook is put back before the base tear-down.
        ui::askPdfPath = previous;
        AppTest::TearDown();
    }

    qint64 department(const char* caption, int type)
    {
        // A department with the given type is inserted, and its new id is returned.
        return number(QStringLiteral("insert into cmn_department.department(s_caption, type) "
                                     "values ('%1', %2) returning id")
                          .arg(QString::fromUtf8(caption))
                          .arg(type));
    }

    qint64 item(const char* marka, qint64 msm)
    {
        // An item is inserted with type and nomenclature 0 and the given unit, and its new id is
        // returned.
        return number(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, "
                                     "id_type, id_nom, id_msm) values ('%1', 0, 0, %2) "
                                     "returning id")
                          .arg(QString::fromUtf8(marka))
                          .arg(msm));
    }

    // The text of the PDF the last "В PDF" wrote.
    QString written() const
    {
        // The path the hook handed out is rebuilt with ".pdf" added. A missing file fails the
        // check, but the read still goes ahead.
        const QString pdf = dir.filePath(QFileInfo(suggested).completeBaseName() + ".pdf");
        EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        return pdfText(pdf);
    }

    static void expectLines(const QString& text, const QStringList& lines)
    {
        // Each expected line is a substring check, reported together with the whole text when it
        // is missing.
        for (const QString& line : lines)
            EXPECT_TRUE(text.contains(line))
                << line.toStdString() << "\n in: " << text.toStdString();
    }

    qint64 kg = 0;
    qint64 receipt = 0;
    qint64 finished = 0;
    qint64 request = 0;
    // The directory lives as long as the fixture, so each test writes into a fresh, empty one.
    QTemporaryDir dir;
    QString suggested;
    ui::PdfPathAsker previous;
};

TEST_F(PrintedOrdersTest, TheSupplierOrderWithItsLinesAndTotal)
{
    // This local shadows the fixture's number() for the rest of the test and is only used as text.
    const QString number = QString::number(receipt);
    modals.expect<TForm38>("Form38", [&](TForm38& order) {
        // Button8 writes the PDF, and Button4 closes the window.
        EXPECT_TRUE(order.Button8->isVisible());
        order.Button8->click();
        order.Button4->click();
    });
    Form38->openOrder(
        {receipt, QDate(2026, 3, 5), "ТН-1024", 0, "ООО «Металлсервис»", 0, "Склад сырья"});
    EXPECT_TRUE(suggested.contains("Приходный ордер № " + number)) << suggested.toStdString();
    // Lines are sorted by name, so the RAL paint comes before the sheet. 3 × 20.125 = 60.375
    // prints as 60,38, and the total 200 + 60,38 = 260,38.
    expectLines(written(),
                {"Приходный ордер № " + number + " от 05.03.2026", "Поставщик: ООО «Металлсервис»",
                 "Склад: Склад сырья", "Сопроводительный документ: ТН-1024",
                 "№ Наименование Ед. изм. Кол-во Цена Сумма", "1 RAL 9005 Чёрный кг 3 20,125 60,38",
                 "2 Лист г/к 3 мм кг 10 20,00 200,00", "Итого: 260,38 р.", "Сдал", "Принял"});
}

// Deleted at another workstation while the window was open: the error box says so and no
// file is written.
TEST_F(PrintedOrdersTest, AnOrderDeletedMeanwhileIsNotPrinted)
{
    modals.expect<TForm38>("Form38", [&](TForm38& order) {
        // The order is deleted while its window is open, and the error is queued before the export
        // is pressed.
        exec(QStringLiteral("delete from stk_stocks.stock_in where id=%1").arg(receipt));
        messages.expect(QString::fromUtf8(printed::kOrderGone), ui::mrOk, "Ошибка");
        order.Button8->click();
        order.Button4->click();
    });
    Form38->openOrder(
        {receipt, QDate(2026, 3, 5), "ТН-1024", 0, "ООО «Металлсервис»", 0, "Склад сырья"});
    // The path hook was never asked, so nothing was offered and the directory holds no file.
    EXPECT_TRUE(suggested.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintedOrdersTest, TheFinishedGoodsReceiptOnceItHasLines)
{
    // An order still to receive has nothing to put on paper.
    const qint64 empty = number(QStringLiteral("insert into stk_stocks.stock_in(date_in, "
                                               "id_accomp_doc, id_jur_pers, id_department) "
                                               "select date_in, '0', id_jur_pers, "
                                               "id_department from stk_stocks.stock_in where "
                                               "id=%1 returning id")
                                    .arg(finished));
    // The copy made just above has the finished order's header but no lines, so both print buttons
    // are expected hidden.
    modals.expect<TForm53>("Form53", [&](TForm53& order) {
        EXPECT_FALSE(order.Button5->isVisible());
        EXPECT_FALSE(order.Button6->isVisible());
        order.Button4->click();
    });
    Form53->openOrder(
        {empty, QDate(2026, 3, 6), "Производственный цех", "Склад готовой продукции"});

    modals.expect<TForm53>("Form53", [&](TForm53& order) {
        // With its line present, the finished order shows Button5, and Button6 writes the PDF.
        EXPECT_TRUE(order.Button5->isVisible());
        order.Button6->click();
        order.Button4->click();
    });
    Form53->openOrder(
        {finished, QDate(2026, 3, 6), "Производственный цех", "Склад готовой продукции"});
    // The expected text carries the workshop as the one who handed over and the request id on the
    // product line.
    expectLines(
        written(),
        {"Приходный ордер готовой продукции № " + QString::number(finished) + " от 06.03.2026",
         "Сдал: Производственный цех", "Склад: Склад готовой продукции",
         "№ Продукция Заявка Ед. изм. Кол-во Цена Сумма",
         "1 Кронштейн КР-1 " + QString::number(request) + " шт 10 123,45 1 234,50",
         "Итого: 1 234,50 р.", "Принял"});
}

}  // namespace
