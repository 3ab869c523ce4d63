/*
 * Issues a request line's material to production and chooses the warehouse a material line is
 * served from. Both actions go through lockRequestLine, which locks the request line and then all
 * its material lines in id order, so storekeepers working on one request wait for each other.
 * issueLine turns a waiting line (state 1) into one in production (state 2) by copying its
 * product's operations into mnf_proc_tech.tp_operation, which the work records then count up.
 * chooseWarehouse moves the line's reservation with reservations::moveTo before writing the new
 * warehouse.
 */
#include "Issue.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <plant/StockReservations.h>

namespace issue {

const char* const kNoMaterialWarehouse = "Необходимо указать склад отгрузки ТМЦ!";
const char* const kNoPaintWarehouse = "Необходимо указать склад отгрузки для краски!";
const char* const kNoOperations = "Нет операций!";
const char* const kAlreadyIssued = "ТМЦ по этой строке заявки уже отпущены в производство!";
const char* const kReserveShort = "Недостаточно ТМЦ на складе!";
const char* const kCannotHold =
    "Строке нужно %2, а на складе «%1» её резерв не поместится: свободно %3. Выберите другой "
    "склад или переместите ТМЦ на этот.";
const char* const kNotMaterialLine =
    "Это строка заявки на отгрузку, а не потребность ТМЦ: склад отгрузки ТМЦ для неё не "
    "выбирают.";

namespace {

using db::execute;

// Thrown by lockRequestLine and issueLine when the spec_out row is gone.
const QString kLineGone = QStringLiteral("Строка потребности не найдена: её удалили.");

// Paints are the items of this nomenclature; they go out only with their line's material.
constexpr qint64 kPaintNomenclature = 7;

using Row = db::FirstRow;

// Locks the request line the material line serves, then every material line of it by id.
// Returns the request line's id; refuses a material line that is gone.
qint64 lockRequestLine(db::Connection& connection, qint64 materialLineId)
{
    // Read before any lock, only to find which request line to lock.
    Row owner(connection, "select id_app_spec from stk_stocks.spec_out where id = ?",
              {materialLineId});
    if (!owner.found())
        throw Refusal(kLineGone);
    const qint64 line = owner.id("id_app_spec");
    execute(connection, "select id from mnf_app.app_spec where id = ? for update", {line});
    // Every material line is locked, not just this one, so the paint line issueLine reads and the
    // lines it marks accepted are held too.
    execute(connection,
            "select id from stk_stocks.spec_out where id_app_spec = ? order by id for update",
            {line});
    return line;
}

}  // namespace

bool issueLine(db::Connection& connection, qint64 materialLineId)
{
    db::Transaction tx(connection);
    const qint64 line = lockRequestLine(connection, materialLineId);
    Row material(connection,
                 "select so.accept::int as accept, so.id_stock, ii.id_nom, coalesce(a.id_ral, 0) "
                 "as id_ral, a.state from stk_stocks.spec_out so join "
                 "cmn_inventory_items.inventory_items ii on ii.id = so.id_gds join "
                 "mnf_app.app_spec a on a.id = so.id_app_spec where so.id = ?",
                 {materialLineId});
    // Checked again under the locks: the line may have been deleted after lockRequestLine read it.
    if (!material.found())
        throw Refusal(kLineGone);
    // Returns before writing anything; the paint goes out when its line's material line is issued.
    if (material.id("id_nom") == kPaintNomenclature)
        return false;
    // Another storekeeper issued it a moment ago: the process copy exists once.
    if (material.id("accept") != 0 || material.id("state") == 2)
        throw Refusal(kAlreadyIssued);
    // id_stock 0 means no warehouse has been chosen.
    if (material.id("id_stock") == 0)
        throw Refusal(kNoMaterialWarehouse);
    // The line's paint item, 0 when unpainted; its spec_out line is the one whose id_gds equals
    // it.
    const qint64 paint = material.id("id_ral");
    if (paint > 0) {
        Row paintLine(connection,
                      "select id_stock from stk_stocks.spec_out where id_gds = ? and "
                      "id_app_spec = ? order by id limit 1",
                      {paint, line});
        if (!paintLine.found() || paintLine.id("id_stock") == 0)
            throw Refusal(kNoPaintWarehouse);
    }
    // The operations of the product's process, while the line waits in state 1.
    const long long copied = execute(
        connection,
        "INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, "
        "orderby) SELECT as1.id, pt.id, o.id, 0, as1.cnt, o.orderby from mnf_proc_tech.proc_tech "
        "pt, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, "
        "mnf_operation.operation o, mnf_operation.operation_type ot where as1.id_ii = ii.id and "
        "as1.state=1 and pt.id_inventory_items = ii.id and o.id_proc_tech = pt.id and o.id_type "
        "=ot.id and as1.id = ? order by pt.id, o.orderby, o.id",
        {line});
    // The insert matches only a line in state 1 whose product has a process with operations, so a
    // line in any other state also ends here with nothing copied.
    if (copied == 0)
        throw Refusal(kNoOperations);
    // The cost is the material line's value as the list shows it plus the paint line's.
    execute(connection,
            "UPDATE mnf_app.app_spec SET state=2, gds_price=(select so.price*so.cnt_gds::t_money "
            "from stk_stocks.spec_out so where so.id = ?) + coalesce((select "
            "(so.price*so.cnt_gds)::t_money from stk_stocks.spec_out so where so.id_gds = ? and "
            "so.id_app_spec = ? and ?::bigint > 0 order by so.id limit 1), 0) WHERE id = ?",
            {materialLineId, paint, line, paint, line});
    // Every spec_out line of the request line, paint included, is marked issued; both actions
    // refuse such a line from then on.
    execute(connection, "UPDATE stk_stocks.spec_out SET accept=true WHERE id_app_spec = ?", {line});
    tx.commit();
    return true;
}

void chooseWarehouse(db::Connection& connection, qint64 materialLineId, qint64 warehouse)
{
    db::Transaction tx(connection);
    // Read before the lock: a shipment line (id_stock_out non-zero) is refused with nothing
    // locked; a missing line goes on to lockRequestLine, which refuses it.
    Row kind(connection, "select id_stock_out from stk_stocks.spec_out where id = ?",
             {materialLineId});
    // A shipment line's id_stock names its customer, not a warehouse.
    if (kind.found() && kind.id("id_stock_out") != 0)
        throw Refusal(kNotMaterialLine);
    lockRequestLine(connection, materialLineId);
    Row line(connection,
             "select accept::int as accept, id_gds, cnt_gds::text as cnt from "
             "stk_stocks.spec_out where id = ?",
             {materialLineId});
    // Once issued, the line's warehouse can no longer change.
    if (line.id("accept") != 0)
        throw Refusal(kAlreadyIssued);
    const qint64 item = line.id("id_gds");
    // Tried before id_stock changes, so the line is never left naming a warehouse that does not
    // hold its reserve.
    if (!reservations::moveTo(connection, materialLineId, item, warehouse)) {
        // The message names the warehouse (empty when no department row has that id), the line's
        // quantity and the warehouse's free stock, both formatted by db::numberText, under
        // kReserveShort.
        Row there(connection,
                  "select coalesce((select s_caption from cmn_department.department where id = "
                  "?), '') as name",
                  {warehouse});
        const QString free = reservations::freeStock(connection, item, warehouse);
        throw Refusal(QString::fromUtf8(kReserveShort) + QLatin1Char('\n')
                      + QString::fromUtf8(kCannotHold)
                            .arg(there.text("name").trimmed(),
                                 db::numberText(line.text("cnt").toDouble()),
                                 db::numberText(free.toDouble())));
    }
    execute(connection, "UPDATE stk_stocks.spec_out SET id_stock = ? WHERE id = ?",
            {warehouse, materialLineId});
    tx.commit();
}

}  // namespace issue
