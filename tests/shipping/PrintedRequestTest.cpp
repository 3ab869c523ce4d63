// A shipment request on paper: saved as PDF from its lines and read back.
#include "ShippingPlant.h"

#include "PdfText.h"

#include <shipping/TForm69.h>

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <plant/shipping/Shipments.h>
#include <ui/GridPrint.h>

namespace {

// Takes shipment, line, person, customer and gp1 from the ShippingPlant base. The windows run on
// the AppTest side.
class PrintedRequestTest : public ShippingPlant<AppTest> {};

// Six brackets priced to a fraction of a kopeck (6 × 150.125 = 900.75) from the order that
// took them into "ГП-1"; the request is printed from the storekeeper's window, and again after
// another workstation deleted it.
TEST_F(PrintedRequestTest, TheRequestWithItsLinesAndTotalAndOnceDeleted)
{
    const long long order = plant.receiptOrder(gp1);
    // Ties the line to a receipt order into "ГП-1", which is the warehouse the printed line shows.
    exec(QStringLiteral("update mnf_app.app_spec set id_stock_in=%1 where id=%2")
             .arg(order)
             .arg(line));
    const long long shipped = shipments::addLine(connection(), shipment, line, 6);
    // 6 × 150.125 = 900.75, which the print shows with a comma as 150,125 and 900,75.
    exec(QStringLiteral("update stk_stocks.spec_out set price=150.125 where id=%1").arg(shipped));
    exec(QStringLiteral("update stk_stocks.stock_out set date_out='2026-04-02' where id=%1")
             .arg(shipment));

    QTemporaryDir dir;
    // The PDF path hook is swapped for one that records the offered name and answers with a path
    // in the temporary directory without an extension. The old hook is put back afterwards.
    const ui::PdfPathAsker previous = ui::askPdfPath;
    QStringList asked;
    ui::askPdfPath = [&](QWidget*, const QString& offered) {
        asked << offered;
        return dir.filePath(QFileInfo(offered).completeBaseName());
    };
    const ShipmentHeader header{shipment, person,           "Петров П.П.",
                                customer, "ООО «Заказчик»", QDate(2026, 4, 2)};
    modals.expect<TForm69>("Form69", [&](TForm69& lines) {
        // The first print saves the PDF. The rows are then deleted behind the window, so the
        // second print must show kRequestGone.
        lines.Button7->click();
        exec(QStringLiteral("delete from stk_stocks.spec_out where id_stock_out=%1; delete "
                            "from stk_stocks.stock_out where id=%1")
                 .arg(shipment));
        messages.expect(QString::fromUtf8(shipments::kRequestGone), ui::mrOk, "Ошибка");
        lines.Button7->click();
        lines.Button4->click();
    });
    Form69->openExisting(header, TForm69::Warehouse);
    ui::askPdfPath = previous;

    // Exactly one path asked shows that the print after the deletion never got as far as saving.
    ASSERT_EQ(asked.size(), 1);
    // ".pdf" is added to the base name the hook returned to find the written file.
    const QString pdf = dir.filePath(QFileInfo(asked[0]).completeBaseName() + ".pdf");
    const QString text = pdfText(pdf);
    for (const QString& expected :
         {"Заявка на отгрузку № " + QString::number(shipment) + " от 02.04.2026",
          QStringLiteral("Покупатель: ООО «Заказчик»"), QStringLiteral("Исполнитель: Петров П.П."),
          QStringLiteral("№ Изделие Цвет Склад Ед. изм. Кол-во Цена Сумма"),
          QStringLiteral("1 Кронштейн RAL 9005 ГП-1 шт 6 150,125 900,75"),
          QStringLiteral("Итого: 900,75 р."), QStringLiteral("Отпустил"),
          QStringLiteral("Получил")})
        EXPECT_TRUE(text.contains(expected))
            << expected.toStdString() << "\n in: " << text.toStdString();
}

}  // namespace
