/*
 * Builds the parameter values for sampling the program's queries from one real case in the
 * database: the newest request line (highest id in mnf_app.app_spec) with the document, item,
 * goods, colour and process it points to, the day with the most work records, the newest stock row
 * with its warehouse, and the newest of several other documents. Each value comes from a one-value
 * query through two local helpers. Several parameter names get the same value, so queries that
 * name the same thing differently all receive it.
 */
#include "PlantSample.h"

#include <QDate>
#include <db/Query.h>

std::map<QString, QVariant> plantSampleValues(db::Connection& connection)
{
    // Returns the first column of the first row as display text, or an empty string when the query
    // finds no row or a null, so an empty table reads as empty text.
    auto scalar = [&](const QString& sql) {
        db::Query q(&connection);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() || q.rows().column(0).isNull(q.rowAt(0))
            ? QString()
            : q.rows().column(0).display(q.rowAt(0));
    };
    // An empty text converts to 0, so an id that is not found becomes the number 0 rather than a
    // null QVariant.
    auto id = [&](const QString& sql) { return QVariant(scalar(sql).toLongLong()); };
    QVariant line = id("select max(id) from mnf_app.app_spec");
    // When app_spec is empty, line is 0, so every lookup through this clause finds no row and also
    // yields 0.
    QString ofLine = " from mnf_app.app_spec where id = " + line.toString();
    QVariant item = id("select id_ii" + ofLine);
    // Work records are grouped by day, and the day with the most rows wins; for example, 30 rows
    // on one day beat 12 on another.
    QDate day = QDate::fromString(
        scalar("select to_char(data, 'YYYY-MM-DD') from accounts_dep.smena group by data "
               "order by count(*) desc limit 1"),
        Qt::ISODate);
    QVariant stockRow = id("select max(id) from stk_stocks.stock");
    // Depends on item, so it must follow it; it takes the newest process of that item, or 0.
    QVariant process = id("select max(id) from mnf_proc_tech.proc_tech where id_inventory_items = "
                          + item.toString());
    return {
        {"data", day},
        {"month", day.month()},
        {"year", day.year()},
        {"shift", 1},
        {"OK", QStringLiteral("ta")},
        {"s_name", scalar("select s_name from adm_user.users order by id limit 1")},
        {"s_id", id("select max(id) from accounts_dep.smena")},
        {"id_app_spec", line},
        {"app_spec_id", line},
        {"id_app_doc", id("select id_app_doc" + ofLine)},
        {"id_ii", item},
        {"ii_id1", item},
        {"ii_id2", item},
        {"id_gds", id("select id_gds" + ofLine)},
        {"ii_id", id("select id_gds" + ofLine)},
        {"id_ral", id("select id_ral" + ofLine)},
        {"id_proc_tech", process},
        {"id_pt", process},
        {"id_stock_in", id("select max(id) from stk_stocks.stock_in")},
        {"id_stock_out", id("select max(id) from stk_stocks.stock_out")},
        {"id_purchase_doc", id("select max(id) from stk_purchase.purchase_doc")},
        {"id", stockRow},
        {"id_stock", id("select id_stock from stk_stocks.stock where id = " + stockRow.toString())},
    };
}
