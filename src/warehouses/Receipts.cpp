/*
 * Changes stock when receipt lines are accepted, and refuses to delete orders or lines that hold
 * accepted data; each function works inside one db::Transaction. acceptLine locks the line and
 * every stock row of its item and computes a new count-weighted average price. It then adds the
 * quantity to the warehouse's stock row or inserts one, and marks the line and its purchase line
 * accepted. Finally it writes the new price to all stock rows of the item and to the item's
 * cost_price. Failures come back as Refusal.
 */
#include "Receipts.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <db/SqlText.h>

namespace receipts {

const char* const kOrderHasAcceptedLines =
    "У ордера есть принятые строки спецификации!\nУдаление невозможно.";
const char* const kLineAccepted = "Невозможно удалить принятую строку спецификации!";

namespace {

const QString kAlreadyAccepted = QStringLiteral("Строка спецификации уже принята на склад!");
const QString kLineGone = QStringLiteral("Строка спецификации не найдена: её удалили.");
const QString kNoPrice = QStringLiteral(
    "Цену ТМЦ нельзя рассчитать: количество строки и остаток ТМЦ на складах равны нулю. "
    "Строка не принята.");

// Returns what db::Command::Execute gives back; no caller in this file reads it.
long long execute(db::Connection& connection, const QString& sql)
{
    return db::Command(&connection).Execute(sql);
}

// The first row of a query; numbers are selected as text, so they keep every digit.
class Row {
public:
    // The SQL runs as soon as a Row is built, and the query stays open for as long as the Row
    // lives.
    Row(db::Connection& connection, const QString& sql) : query_(&connection)
    {
        query_.setSQL(sql);
        query_.Open();
    }
    bool found() const { return !query_.IsEmpty(); }
    qint64 id(const char* field) const { return field_(field).asInteger(); }
    QString text(const char* field) const { return field_(field).asString(); }
    // Starts from 0, which is returned unless parseNumber writes a value.
    double number(const char* field) const
    {
        double value = 0;
        db::parseNumber(text(field), &value);
        return value;
    }

private:
    db::Field field_(const char* field) const { return query_.FieldByName(QLatin1String(field)); }
    db::Query query_;
};

} // namespace

double acceptLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    Row line(connection,
             QStringLiteral("select si.id_gds, si.id_purchase_spec, si.accept::int as accept, "
                            "si.cnt_gds::text as q, si.price::text as p, so.id_department "
                            "from stk_stocks.spec_in si join stk_stocks.stock_in so on so.id = "
                            "si.id_stock_in where si.id=%1 for update of si")
                 .arg(lineId));
    // for update of si locks only the spec_in row. A second acceptance of the same line waits here
    // and then sees accept set.
    if (!line.found())
        throw Refusal(kLineGone);
    if (line.id("accept") != 0)
        throw Refusal(kAlreadyAccepted);
    const qint64 item = line.id("id_gds");
    const qint64 warehouse = line.id("id_department");
    // The quantity is kept as text as well as a double, so the stock update adds the exact stored
    // digits rather than a rounded double.
    const QString quantity = line.text("q");
    const double q = line.number("q");
    const double p = line.number("p");

    // Locking every stock row of the item, in id order, stops another acceptance of the same item
    // from changing the sums below or the price writes at the end.
    execute(connection, QStringLiteral("select id from stk_stocks.stock where id_ii=%1 order by "
                                       "id for update")
                            .arg(item));
    // S·Q is the sum of count·price: the common price times Q where the rows agree, the
    // count-weighted average times Q where they differ.
    Row held(connection, QStringLiteral("select coalesce(sum(count), 0)::text as q, "
                                        "coalesce(sum(count*coalesce(price, 0)), 0)::text as "
                                        "value from stk_stocks.stock where id_ii=%1")
                             .arg(item));
    const double heldCount = held.number("q");
    const double heldValue = held.number("value");
    if (heldCount + q == 0)
        throw Refusal(kNoPrice);
    // Example: 10 held worth 50 plus a line of 5 at 8 gives (50 + 40) / 15 = 6. A zero total count
    // would divide by zero, which is why it is refused above.
    const double average = (heldValue + p * q) / (heldCount + q);
    const QString price = QString::number(average, 'g', 15);

    // min(id) picks one stock row when the warehouse holds several for the item. The insert branch
    // runs when the id read is 0.
    Row row(connection, QStringLiteral("select min(id) as id from stk_stocks.stock where "
                                       "id_stock=%1 and id_ii=%2")
                            .arg(warehouse)
                            .arg(item));
    const QString amount = db::quoted(quantity) + "::numeric";
    if (row.id("id") != 0)
        execute(connection, QStringLiteral("UPDATE stk_stocks.stock SET count=count+%1 WHERE "
                                           "id=%2")
                                .arg(amount)
                                .arg(row.id("id")));
    else
        execute(connection, QStringLiteral("INSERT INTO stk_stocks.stock (id_stock, id_ii, "
                                           "count, price)VALUES(%1, %2, %3, %4)")
                                .arg(warehouse)
                                .arg(item)
                                .arg(amount, price));
    execute(connection,
            QStringLiteral("UPDATE stk_stocks.spec_in SET accept=true WHERE id=%1").arg(lineId));
    if (line.id("id_purchase_spec") != 0)
        execute(connection, QStringLiteral("UPDATE stk_purchase.purchase_spec SET accept=true "
                                           "WHERE id=%1")
                                .arg(line.id("id_purchase_spec")));
    // This runs after the insert, so the new row's price is rewritten with the same value, and the
    // item's rows in every warehouse end up with one price.
    execute(connection,
            QStringLiteral("UPDATE stk_stocks.stock SET price=%1 WHERE id_ii=%2").arg(price).arg(item));
    execute(connection, QStringLiteral("UPDATE cmn_inventory_items.inventory_items set "
                                       "cost_price = %1 WHERE id=%2")
                            .arg(price)
                            .arg(item));
    return average;
}

void deleteOrder(db::Connection& connection, qint64 orderId)
{
    db::Transaction tx(connection);
    // The order first: a receipt of finished goods holds it while it writes lines, so the
    // check below sees them. Locking the lines keeps an acceptance from slipping in between
    // check and delete.
    execute(connection,
            QStringLiteral("select id from stk_stocks.stock_in where id=%1 for update").arg(orderId));
    Row accepted(connection,
                 QStringLiteral("select count(*) filter (where accept) as n from (select accept "
                                "from stk_stocks.spec_in where id_stock_in=%1 for update) l")
                     .arg(orderId));
    if (accepted.id("n") != 0)
        throw Refusal(QString::fromUtf8(kOrderHasAcceptedLines));
    execute(connection,
            QStringLiteral("delete from stk_stocks.stock_in where id=%1").arg(orderId));
}

void deleteLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    Row line(connection,
             QStringLiteral("select accept::int as accept from stk_stocks.spec_in where id=%1 "
                            "for update")
                 .arg(lineId));
    // A missing line is not refused, and the delete that follows removes nothing.
    if (line.found() && line.id("accept") != 0)
        throw Refusal(QString::fromUtf8(kLineAccepted));
    execute(connection, QStringLiteral("delete from stk_stocks.spec_in where id=%1").arg(lineId));
}

} // namespace receipts
