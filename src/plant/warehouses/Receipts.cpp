#include "Receipts.h"

#include "StockRows.h"

#include <db/Connection.h>
#include <db/FirstRow.h>

namespace receipts {

const char* const kOrderHasAcceptedLines =
    "У ордера есть принятые строки спецификации!\nУдаление невозможно.";
const char* const kLineAccepted = "Невозможно удалить принятую строку спецификации!";
const char* const kWarehouseOfAcceptedLines =
    "У ордера есть принятые строки спецификации!\nСклад изменить нельзя.";
const char* const kOrderGone = "Приходный ордер не найден: его удалили.";

namespace {

using Row = db::FirstRow;

const QString kAlreadyAccepted = QStringLiteral("Строка спецификации уже принята на склад!");
const QString kLineGone = QStringLiteral("Строка спецификации не найдена: её удалили.");
const QString kNoPrice = QStringLiteral(
    "Цену ТМЦ нельзя рассчитать: количество строки и остаток ТМЦ на складах равны нулю. "
    "Строка не принята.");

using db::execute;

// Purchase lines taken into the receipt lines `receiptLines` selects (a condition on
// stk_stocks.spec_in with one value, `key`) go back to "released", as they were before: they
// can be taken into an order again, repriced or held back. Locked by id after the receipt
// lines.
void releasePurchaseLines(db::Connection& connection, const char* receiptLines, qint64 key)
{
    const QString taken = QStringLiteral("select id_purchase_spec from stk_stocks.spec_in where "
                                         "%1 and id_purchase_spec<>0")
                              .arg(QLatin1String(receiptLines));
    execute(connection,
            QStringLiteral("select id from stk_purchase.purchase_spec where id in (%1) order by "
                           "id for update")
                .arg(taken),
            {key});
    execute(connection,
            QStringLiteral("UPDATE stk_purchase.purchase_spec SET state=1 WHERE state=2 and id "
                           "in (%1)")
                .arg(taken),
            {key});
}

}  // namespace

double acceptLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    Row line(connection,
             "select id_gds, id_purchase_spec, id_stock_in, accept::int as accept, cnt_gds::text "
             "as q, price::text as p from stk_stocks.spec_in where id = ? for update",
             {lineId});
    if (!line.found())
        throw Refusal(kLineGone);
    if (line.id("accept") != 0)
        throw Refusal(kAlreadyAccepted);
    const qint64 item = line.id("id_gds");
    // Read once the line is held: a change of the order's warehouse waits for the line, or
    // has been written before.
    Row order(connection, "select id_department from stk_stocks.stock_in where id = ?",
              {line.id("id_stock_in")});
    const qint64 warehouse = order.id("id_department");
    const QString quantity = line.text("q");
    const double q = line.number("q");
    const double p = line.number("p");

    // The item first, as every action that may make its missing stock row: a second first
    // delivery waits here and then finds the row the first one made.
    stockrows::holdItems(connection, QString::number(item));
    execute(connection, "select id from stk_stocks.stock where id_ii = ? order by id for update",
            {item});
    // S·Q is the sum of count·price: the common price times Q where the rows agree, the
    // count-weighted average times Q where they differ.
    Row held(connection,
             "select coalesce(sum(count), 0)::text as q, coalesce(sum(count*coalesce(price, 0)), "
             "0)::text as value from stk_stocks.stock where id_ii = ?",
             {item});
    const double heldCount = held.number("q");
    const double heldValue = held.number("value");
    if (heldCount + q == 0)
        throw Refusal(kNoPrice);
    const double average = (heldValue + p * q) / (heldCount + q);
    const QString price = QString::number(average, 'g', 15);

    Row row(connection,
            "select min(id) as id from stk_stocks.stock where id_stock = ? and id_ii = ?",
            {warehouse, item});
    if (row.id("id") != 0)
        execute(connection, "UPDATE stk_stocks.stock SET count = count + ?::numeric WHERE id = ?",
                {quantity, row.id("id")});
    else
        execute(connection,
                "INSERT INTO stk_stocks.stock (id_stock, id_ii, count, price) VALUES(?, ?, "
                "?::numeric, ?::numeric)",
                {warehouse, item, quantity, price});
    execute(connection, "UPDATE stk_stocks.spec_in SET accept=true WHERE id = ?", {lineId});
    if (line.id("id_purchase_spec") != 0)
        execute(connection, "UPDATE stk_purchase.purchase_spec SET accept=true WHERE id = ?",
                {line.id("id_purchase_spec")});
    execute(connection, "UPDATE stk_stocks.stock SET price = ?::numeric WHERE id_ii = ?",
            {price, item});
    execute(connection,
            "UPDATE cmn_inventory_items.inventory_items set cost_price = ?::numeric WHERE id = ?",
            {price, item});
    tx.commit();
    return average;
}

void changeOrder(db::Connection& connection, const ReceiptOrder& order)
{
    db::Transaction tx(connection);
    // The order, then its lines, as the deletes: an acceptance in progress is waited for.
    Row held(connection, "select id_department from stk_stocks.stock_in where id = ? for update",
             {order.id});
    if (!held.found())
        throw Refusal(kOrderGone);
    Row accepted(connection,
                 "select count(*) filter (where accept) as n from (select accept from "
                 "stk_stocks.spec_in where id_stock_in = ? order by id for update) l",
                 {order.id});
    if (accepted.id("n") != 0 && held.id("id_department") != order.warehouseId)
        throw Refusal(kWarehouseOfAcceptedLines);
    QString document = order.accompanyingDocument.trimmed();
    if (document.isEmpty())
        document = QStringLiteral("0");
    // The number is stored as text, so leading zeros survive.
    execute(connection,
            "UPDATE stk_stocks.stock_in SET id_jur_pers = ?, id_accomp_doc = ?, date_in = ?, "
            "id_department = ? where id = ?",
            {order.supplierId, document, order.date, order.warehouseId, order.id});
    tx.commit();
}

void deleteOrder(db::Connection& connection, qint64 orderId)
{
    db::Transaction tx(connection);
    // The order first: a receipt of finished goods holds it while it writes lines, so the
    // check below sees them. Locking the lines keeps an acceptance from slipping in between
    // check and delete.
    execute(connection, "select id from stk_stocks.stock_in where id = ? for update", {orderId});
    Row accepted(connection,
                 "select count(*) filter (where accept) as n from (select accept from "
                 "stk_stocks.spec_in where id_stock_in = ? for update) l",
                 {orderId});
    if (accepted.id("n") != 0)
        throw Refusal(kOrderHasAcceptedLines);
    releasePurchaseLines(connection, "id_stock_in = ?", orderId);
    execute(connection, "delete from stk_stocks.stock_in where id = ?", {orderId});
    tx.commit();
}

void deleteLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    Row line(connection,
             "select accept::int as accept from stk_stocks.spec_in where id = ? for "
             "update",
             {lineId});
    if (line.found() && line.id("accept") != 0)
        throw Refusal(kLineAccepted);
    releasePurchaseLines(connection, "id = ?", lineId);
    execute(connection, "delete from stk_stocks.spec_in where id = ?", {lineId});
    tx.commit();
}

}  // namespace receipts
