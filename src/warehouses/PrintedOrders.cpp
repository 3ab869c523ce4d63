/*
 * Builds printable receipt orders from the database. header reads the order's number, date, the
 * one who handed the goods over, the warehouse and the accompanying document. Each public function
 * then adds its own lines table, a total from its own query and two signature lines. receiptOrder
 * names a legal person as supplier and prints price times count, while finishedReceipt names a
 * plant department, prints the stored line sum and derives the unit price from it. A deleted order
 * is refused with kOrderGone before any lines are read.
 */
#include "PrintedOrders.h"

#include <data/Refusal.h>
#include <db/Query.h>
#include <ui/NumberDisplay.h>

namespace printed {

const char* const kOrderGone = "Приходный ордер не найден: его удалили.";

namespace {

// The header fields of one stock_in row, all kept as the text the query returns.
struct Header {
    QString number;
    QString date;
    QString from;
    QString warehouse;
    QString document;
};

// `from`: the caption of who hands the goods over, an expression of the row `f` of `fromTable`.
Header header(db::Connection& connection, qint64 orderId, const char* fromTable, const char* from)
{
    // fromTable goes into %1 as the table joined as f on si.id_jur_pers, and from goes into %2 as
    // the selected caption. Both are spliced in as SQL text, and the callers in this file pass
    // only fixed strings.
    db::Query q(&connection);
    q.setSQL(QStringLiteral("select si.id, si.date_in, trim(si.id_accomp_doc) as doc, "
                            "%2 as from_caption, d.s_caption as dep_caption "
                            "from stk_stocks.stock_in si left join %1 f on f.id = "
                            "si.id_jur_pers left join cmn_department.department d on d.id = "
                            "si.id_department where si.id = :id")
                 .arg(QLatin1String(fromTable), QLatin1String(from)));
    q.setParam(QStringLiteral("id"), orderId);
    q.Open();
    if (q.IsEmpty())
        throw Refusal(kOrderGone);
    return {q.FieldByName("id").asString(), q.FieldByName("date_in").asString(),
            q.FieldByName("from_caption").asString().trimmed(),
            q.FieldByName("dep_caption").asString().trimmed(), q.FieldByName("doc").asString()};
}

// The query must take :id and return one row with a column named total. The callers' coalesce
// gives 0 for an order without lines.
QString total(db::Connection& connection, const QString& sql, qint64 orderId)
{
    db::Query q(&connection);
    q.setSQL(sql);
    q.setParam(QStringLiteral("id"), orderId);
    q.Open();
    return QStringLiteral("<p align=\"right\"><b>Итого: %1 р.</b></p>")
        .arg(ui::moneyText(q.FieldByName("total").asFloat()));
}

}  // namespace

ui::PrintedReport receiptOrder(db::Connection& connection, qint64 orderId)
{
    // The supplier is a legal person, named in full on paper.
    const Header h = header(connection, orderId, "cmn_contractor.jur_person",
                            "coalesce(nullif(trim(f.s_full_caption), ''), f.s_caption)");
    ui::PrintedReport report;
    report.title = QStringLiteral("Приходный ордер № %1 от %2").arg(h.number, h.date);
    report.notes << QStringLiteral("Поставщик: %1").arg(h.from)
                 << QStringLiteral("Склад: %1").arg(h.warehouse);
    if (!h.document.isEmpty() && h.document != QLatin1String("0"))
        report.notes << QStringLiteral("Сопроводительный документ: %1").arg(h.document);
    // Sums are rounded to kopecks line by line, and the total is the sum of what is printed.
    db::Query lines(&connection);
    // Row numbers follow the same order as the rows, marka then line id. Rounding example: two
    // lines of price 0.333 and count 2 print 0.67 each, and the total query rounds the same way,
    // giving 1.34 rather than 1.33 from 1.332.
    lines.setSQL(QStringLiteral(
        "select row_number() over (order by ii.marka, si.id) as n, ii.marka, "
        "m.s_identification as msm_caption, si.cnt_gds, si.price, round(si.price * si.cnt_gds, "
        "2) as summa from stk_stocks.spec_in si join cmn_inventory_items.inventory_items ii on "
        "ii.id = si.id_gds left join cmn_msm.msm m on m.id = si.id_msm where si.id_stock_in = "
        ":id order by ii.marka, si.id"));
    lines.setParam(QStringLiteral("id"), orderId);
    report.tables << ui::queryTable(lines,
                                    {{"n", "№"},
                                     {"marka", "Наименование"},
                                     {"msm_caption", "Ед. изм."},
                                     {"cnt_gds", "Кол-во"},
                                     {"price", "Цена"},
                                     {"summa", "Сумма"}})
                  << total(connection,
                           QStringLiteral("select coalesce(sum(round(price * cnt_gds, 2)), 0) "
                                          "as total from stk_stocks.spec_in where id_stock_in "
                                          "= :id"),
                           orderId)
                  << ui::signatureLines({QStringLiteral("Сдал"), QStringLiteral("Принял")});
    return report;
}

ui::PrintedReport finishedReceipt(db::Connection& connection, qint64 orderId)
{
    // Production hands finished goods over from a department of the plant.
    const Header h = header(connection, orderId, "cmn_department.department", "f.s_caption");
    ui::PrintedReport report;
    report.title =
        QStringLiteral("Приходный ордер готовой продукции № %1 от %2").arg(h.number, h.date);
    report.notes << QStringLiteral("Сдал: %1").arg(h.from)
                 << QStringLiteral("Склад: %1").arg(h.warehouse);
    // A finished line keeps the sum of the line; the price of one is derived from it.
    db::Query lines(&connection);
    // Here si.price holds the line's sum, so the unit price is that sum over the count, e.g. 100
    // over 3 prints 33.33. A zero count leaves one_price null instead of dividing.
    lines.setSQL(QStringLiteral(
        "select row_number() over (order by ii.marka, si.id) as n, ii.marka, "
        "m.s_identification as msm_caption, si.cnt_gds, case when si.cnt_gds <> 0 then "
        "round(si.price / si.cnt_gds, 2) end as one_price, round(si.price, 2) as summa, "
        "as2.id_app_doc from stk_stocks.spec_in si join cmn_inventory_items.inventory_items ii "
        "on ii.id = si.id_gds left join cmn_msm.msm m on m.id = si.id_msm left join "
        "mnf_app.app_spec as2 on as2.id = si.id_app_spec where si.id_stock_in = :id order by "
        "ii.marka, si.id"));
    lines.setParam(QStringLiteral("id"), orderId);
    // The total adds up the same rounded line sums as the Сумма column, so the printed total
    // matches the table.
    report.tables << ui::queryTable(lines,
                                    {{"n", "№"},
                                     {"marka", "Продукция"},
                                     {"id_app_doc", "Заявка"},
                                     {"msm_caption", "Ед. изм."},
                                     {"cnt_gds", "Кол-во"},
                                     {"one_price", "Цена"},
                                     {"summa", "Сумма"}})
                  << total(connection,
                           QStringLiteral("select coalesce(sum(round(price, 2)), 0) as total "
                                          "from stk_stocks.spec_in where id_stock_in = :id"),
                           orderId)
                  << ui::signatureLines({QStringLiteral("Сдал"), QStringLiteral("Принял")});
    return report;
}

}  // namespace printed
