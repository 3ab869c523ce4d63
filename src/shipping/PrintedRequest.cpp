/*
 * Builds the printable form of one shipment request. It reads the header, refusing if the request
 * is gone, and makes the title, buyer and executor notes. It then adds a numbered table of the
 * lines, a total and the signature lines. The lines, the total and the header are read by separate
 * queries that share the request id.
 */
#include "PrintedRequest.h"

#include <plant/shipping/Shipments.h>

#include <data/Refusal.h>
#include <db/Query.h>
#include <ui/NumberDisplay.h>

namespace printed {

ui::PrintedReport shipmentRequest(db::Connection& connection, qint64 requestId)
{
    db::Query header(&connection);
    // The buyer uses the full name, falling back to the short caption when the full name is null
    // or blank. The left joins keep the header row even when the contractor or the person is
    // missing.
    header.setSQL(QStringLiteral(
        "select so.id, so.date_out, coalesce(nullif(trim(jp.s_full_caption), ''), "
        "jp.s_caption) as jp_caption, p.s_caption as p_caption from stk_stocks.stock_out so "
        "left join cmn_contractor.jur_person jp on jp.id = so.id_jur_pers left join "
        "cmn_contractor.person p on p.id = so.id_person where so.id = :id"));
    header.setParam(QStringLiteral("id"), requestId);
    header.Open();
    // A request that no longer exists is refused, so no empty form is printed.
    if (header.IsEmpty())
        throw Refusal(shipments::kRequestGone);

    ui::PrintedReport report;
    report.title =
        QStringLiteral("Заявка на отгрузку № %1 от %2")
            .arg(header.FieldByName("id").asString(), header.FieldByName("date_out").asString());
    report.notes << QStringLiteral("Покупатель: %1")
                        .arg(header.FieldByName("jp_caption").asString().trimmed())
                 << QStringLiteral("Исполнитель: %1")
                        .arg(header.FieldByName("p_caption").asString().trimmed());
    // The warehouse a line goes from is where its production was received.
    db::Query lines(&connection);
    // row_number uses the same order as the query itself, so the № column counts the lines in
    // printed order. Lines with no request line behind them still print, with empty colour and
    // warehouse.
    lines.setSQL(QStringLiteral(
        "select row_number() over (order by ii.marka, so.id) as n, ii.marka, ii2.marka as "
        "s_ral, d.s_caption as s_dep, m.s_identification as s_msm, so.cnt_gds, so.price, "
        "round(so.price * so.cnt_gds, 2) as summa from stk_stocks.spec_out so join "
        "cmn_inventory_items.inventory_items ii on ii.id = so.id_gds left join mnf_app.app_spec "
        "as2 on as2.id = so.id_app_spec left join cmn_inventory_items.inventory_items ii2 on "
        "ii2.id = as2.id_ral left join stk_stocks.stock_in si on si.id = as2.id_stock_in left "
        "join cmn_department.department d on d.id = si.id_department left join cmn_msm.msm m "
        "on m.id = ii.id_msm where so.id_stock_out = :id order by ii.marka, so.id"));
    lines.setParam(QStringLiteral("id"), requestId);
    db::Query total(&connection);
    // The total adds the amounts after each is rounded to two decimals, exactly as the Сумма
    // column shows them, so Итого matches the column's sum. coalesce gives 0 for a request with no
    // lines.
    total.setSQL(QStringLiteral("select coalesce(sum(round(price * cnt_gds, 2)), 0) as total "
                                "from stk_stocks.spec_out where id_stock_out = :id"));
    total.setParam(QStringLiteral("id"), requestId);
    total.Open();
    report.tables << ui::queryTable(lines,
                                    {{"n", "№"},
                                     {"marka", "Изделие"},
                                     {"s_ral", "Цвет"},
                                     {"s_dep", "Склад"},
                                     {"s_msm", "Ед. изм."},
                                     {"cnt_gds", "Кол-во"},
                                     {"price", "Цена"},
                                     {"summa", "Сумма"}})
                  << QStringLiteral("<p align=\"right\"><b>Итого: %1 р.</b></p>")
                         .arg(ui::moneyText(total.FieldByName("total").asFloat()))
                  << ui::signatureLines({QStringLiteral("Отпустил"), QStringLiteral("Получил")});
    return report;
}

}  // namespace printed
