/*
 * Writes a test plant into the database row by row: each method issues one or a few parameterised
 * statements and returns the id the insert gives back. The connection is fetched through the
 * stored function on every call. The catalogue methods build on item() and the request-line
 * methods on requestLine(). lineInProduction() combines stock, issue lines, reservations and
 * copyProcess() into a line already in work. stock() and hold() pair a reserve change with its
 * reservation row in one transaction.
 */
#include "PlantBuilder.h"

#include <db/FirstRow.h>

namespace {

// The item types and the nomenclature the client knows by number (the reference rows).
enum ItemType { RawMaterial = 0, Made = 1, Blank = 2, Paint = 3 };
constexpr int kPaintNomenclature = 7;

}  // namespace

// A function rather than a connection lets DbTest build plant as a member initializer, although
// its connection_ is only created in SetUp.
PlantBuilder::PlantBuilder(std::function<db::Connection&()> connection)
    : connection_(std::move(connection))
{}

qint64 PlantBuilder::insert(const QString& sql, const std::vector<QVariant>& values)
{
    // The statement must return a column named id; FirstRow reads it from the first row.
    return db::FirstRow(connection_(), sql, values).id("id");
}

qint64 PlantBuilder::department(const QString& caption, Department kind)
{
    return insert("insert into cmn_department.department(s_caption, type) values (?, ?) "
                  "returning id",
                  {caption, int(kind)});
}

qint64 PlantBuilder::unit(const QString& caption, const QString& shortName)
{
    return insert("insert into cmn_msm.msm(s_caption, s_identification) values (?, ?) "
                  "returning id",
                  {caption, shortName});
}

qint64 PlantBuilder::item(const QString& marka, int type, int nomenclature, qint64 unit,
                          const PerPiece& perPiece)
{
    // paint goes into ral_cons and, compared with 0, into the ral flag: 0.2 a piece gives ral true
    // and ral_cons 0.2, while 0 gives false.
    return insert("insert into cmn_inventory_items.inventory_items(marka, id_type, id_nom, "
                  "id_msm, massa, ral, ral_cons, cost_price) values (?, ?, ?, ?, ?::numeric, "
                  "?::numeric > 0, ?::numeric, ?::numeric) returning id",
                  {marka, type, nomenclature, unit, perPiece.mass, perPiece.paint, perPiece.paint,
                   perPiece.cost});
}

qint64 PlantBuilder::material(const QString& marka, qint64 unit)
{
    return item(marka, RawMaterial, 0, unit, {});
}

qint64 PlantBuilder::paint(const QString& marka, qint64 unit)
{
    return item(marka, Paint, kPaintNomenclature, unit, {});
}

qint64 PlantBuilder::product(const QString& marka, PerPiece perPiece)
{
    // Products and blanks are kept in kPieces; materials and paints take the unit given and an
    // empty PerPiece.
    return item(marka, Made, 0, kPieces, perPiece);
}

qint64 PlantBuilder::blank(const QString& marka, PerPiece perPiece)
{
    return item(marka, Blank, 0, kPieces, perPiece);
}

qint64 PlantBuilder::operationType(const QString& caption)
{
    // An existing type with the same caption is reused (the lowest id), so steps sharing an
    // operation name share one type.
    db::FirstRow known(connection_(),
                       "select id from mnf_operation.operation_type where s_caption = ? order "
                       "by id limit 1",
                       {caption});
    if (known.found())
        return known.id("id");
    return insert("insert into mnf_operation.operation_type(s_caption) values (?) returning id",
                  {caption});
}

qint64 PlantBuilder::process(qint64 product, qint64 material, std::initializer_list<Step> steps)
{
    const qint64 id = insert("insert into mnf_proc_tech.proc_tech(s_caption, "
                             "id_inventory_items, id_gds) values ('ТП', ?, ?) returning id",
                             {product, material});
    // order numbers the steps from 1, and only the last gets id_state 0: three steps give orderby
    // 1, 2, 3 and states 1, 1, 0.
    int order = 0;
    for (const Step& step : steps) {
        ++order;
        const bool last = order == int(steps.size());
        db::execute(connection_(),
                    "insert into mnf_operation.operation(id_proc_tech, id_type, id_state, "
                    "price, id_inventory_items, orderby) values (?, ?, ?, ?::numeric, ?, ?)",
                    {id, operationType(QString::fromUtf8(step.operation)), last ? 0 : 1, step.price,
                     product, order});
    }
    return id;
}

qint64 PlantBuilder::customer(const QString& caption, const QString& fullCaption)
{
    return insert("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values (?, "
                  "?) returning id",
                  {caption, fullCaption});
}

qint64 PlantBuilder::person(const QString& caption)
{
    return insert("insert into cmn_contractor.person(s_caption) values (?) returning id",
                  {caption});
}

qint64 PlantBuilder::position(const QString& caption, qint64 department)
{
    return insert("insert into hrms_staffpos.staffpos(s_caption, id_department) values (?, ?) "
                  "returning id",
                  {caption, department});
}

qint64 PlantBuilder::worker(const QString& name, qint64 position)
{
    // The second name is the first word of name ("A B" gives "A"). The department comes from the
    // position, and the role is the lowest id in adm_role.roles. A position id that matches no row
    // inserts nothing.
    return insert("insert into cmn_contractor.person(s_caption, s_second_name, b_employee, "
                  "id_staffpos, id_department, id_role) select ?, ?, true, p.id, "
                  "p.id_department, (select min(id) from adm_role.roles) from "
                  "hrms_staffpos.staffpos p where p.id = ? returning id",
                  {name, name.section(' ', 0, 0), position});
}

qint64 PlantBuilder::stock(qint64 warehouse, qint64 item, double count, StockTerms terms)
{
    // A reserve nobody's line holds is held by line 0: the database keeps every reserve the
    // sum of its reservations.
    db::Transaction tx(connection_());
    const qint64 row =
        insert("insert into stk_stocks.stock(id_stock, id_ii, id_ral, count, reserve, price) "
               "values (?, ?, ?, ?::numeric, ?::numeric, ?::numeric) returning id",
               {warehouse, item, terms.colour, count, terms.reserve, terms.price});
    if (terms.reserve > 0)
        db::execute(connection_(),
                    "insert into stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt) "
                    "values (0, ?, ?::numeric)",
                    {row, terms.reserve});
    tx.commit();
    return row;
}

qint64 PlantBuilder::request(qint64 customer, qint64 person, int daysToMake, int daysToShip)
{
    // Both dates are counted in days from the server's current_date.
    return insert("insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) values "
                  "(?, ?, current_date + ?::integer, current_date + ?::integer) returning id",
                  {customer, person, daysToMake, daysToShip});
}

qint64 PlantBuilder::requestLine(qint64 request, qint64 product, double pieces,
                                 const LineTerms& terms, int state, double done, int inStock)
{
    // id_gds is the material of the product's first process by id, or 0 when it has none. state is
    // written both to state and, compared with 0, to accept, so only state 0 leaves a line
    // unaccepted.
    return insert("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, done, id_ral, id_gds, "
                  "price, cost_price, accept, state, accept_stock) values (?, ?, ?::numeric, "
                  "?::numeric, ?, coalesce((select pt.id_gds from mnf_proc_tech.proc_tech pt "
                  "where pt.id_inventory_items = ? order by pt.id limit 1), 0), ?::numeric, "
                  "?::numeric, ?::integer > 0, ?, ?) returning id",
                  {request, product, pieces, done, terms.paint, product, terms.price, terms.cost,
                   state, state, inStock});
}

qint64 PlantBuilder::line(qint64 request, qint64 product, double pieces, LineTerms terms)
{
    // A new line: state 0, nothing done, accept_stock 0.
    return requestLine(request, product, pieces, terms, 0, 0, 0);
}

qint64 PlantBuilder::lineInWarehouse(qint64 request, qint64 product, double pieces, LineTerms terms)
{
    return requestLine(request, product, pieces, terms, 1, 0, 0);
}

qint64 PlantBuilder::lineInProduction(qint64 request, qint64 product, double pieces,
                                      qint64 warehouse, LineTerms terms)
{
    const qint64 line = requestLine(request, product, pieces, terms, 2, 0, 0);
    // The material and the paint the line needs, as the catalogue gives them a piece.
    db::FirstRow needs(connection_(),
                       "select a.id_gds, (ii.massa * a.cnt)::text as material, a.id_ral, "
                       "(ii.ral_cons * a.cnt)::text as paint from mnf_app.app_spec a join "
                       "cmn_inventory_items.inventory_items ii on ii.id = a.id_ii where a.id = ?",
                       {line});
    // For each of the line's material and paint (an id of 0 skips it), the need is first added to
    // the warehouse's stock rows of that item, then reserved by an accepted issue line, so the
    // free amount stays what it was. A massa of 1.5 for 4 pieces adds and reserves 6.
    for (auto [item, need] : {std::pair{needs.id("id_gds"), needs.text("material")},
                              std::pair{needs.id("id_ral"), needs.text("paint")}}) {
        if (item == 0)
            continue;
        db::execute(connection_(),
                    "update stk_stocks.stock set count = count + ?::numeric where id_stock = ? "
                    "and id_ii = ?",
                    {need, warehouse, item});
        // The price is that of the first matching stock row by id.
        const double price = db::FirstRow(connection_(),
                                          "select price::text as price from stk_stocks.stock "
                                          "where id_stock = ? and id_ii = ? order by id limit 1",
                                          {warehouse, item})
                                 .number("price");
        const qint64 issued = issueLine(line, item, need.toDouble(),
                                        {.price = price, .warehouse = warehouse, .issued = true});
        hold(issued, warehouse, need.toDouble());
    }
    copyProcess(line);
    return line;
}

qint64 PlantBuilder::finishedLine(qint64 request, qint64 product, double pieces, LineTerms terms)
{
    // A finished line has done equal to pieces and accept_stock 2.
    return requestLine(request, product, pieces, terms, 3, pieces, 2);
}

qint64 PlantBuilder::issueLine(qint64 requestLine, qint64 item, double quantity, IssueTerms terms)
{
    // The request and line ids come from app_spec, so an id that matches no line inserts nothing.
    return insert("insert into stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, "
                  "d_datetime, accept, id_app_doc, id_app_spec, id_stock) select ?, 0, "
                  "?::numeric, ?::numeric, now(), ?::integer > 0, a.id_app_doc, a.id, ? from "
                  "mnf_app.app_spec a where a.id = ? returning id",
                  {item, quantity, terms.price, int(terms.issued), terms.warehouse, requestLine});
}

qint64 PlantBuilder::hold(qint64 issueLine, qint64 warehouse, double quantity)
{
    db::Transaction tx(connection_());
    // The stock row is found through the issue line's item in the given warehouse. Its reserve
    // grows by quantity in the same transaction as the issue line's reservation row, which keeps
    // the reserve equal to the sum of its reservations.
    const qint64 row = db::FirstRow(connection_(),
                                    "update stk_stocks.stock s set reserve = reserve + "
                                    "?::numeric from stk_stocks.spec_out so where so.id = ? and "
                                    "s.id_ii = so.id_gds and s.id_stock = ? returning s.id",
                                    {quantity, issueLine, warehouse})
                           .id("id");
    const qint64 reservation =
        insert("insert into stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt) values "
               "(?, ?, ?::numeric) returning id",
               {issueLine, row, quantity});
    tx.commit();
    return reservation;
}

void PlantBuilder::copyProcess(qint64 requestLine)
{
    // One tp_operation for each operation of every process of the line's product, in orderby, each
    // with done 0 and cnt the line's pieces.
    db::execute(connection_(),
                "insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, "
                "cnt, orderby) select a.id, o.id_proc_tech, o.id, 0, a.cnt, o.orderby from "
                "mnf_app.app_spec a join mnf_proc_tech.proc_tech pt on pt.id_inventory_items = "
                "a.id_ii join mnf_operation.operation o on o.id_proc_tech = pt.id where a.id = ? "
                "order by o.orderby",
                {requestLine});
}

qint64 PlantBuilder::workRecord(const WorkRecord& work)
{
    // The operation is the first by orderby in the product's process, narrowed to those captioned
    // work.operation unless that is empty or null; its price becomes cena.
    return insert("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, data, smena, "
                  "time, id_doc, id_doc_item) select ?, a.id_ii, o.id, o.price, ?::numeric, ?, "
                  "?, ?, a.id_app_doc, a.id from mnf_app.app_spec a join "
                  "mnf_proc_tech.proc_tech pt on pt.id_inventory_items = a.id_ii join "
                  "mnf_operation.operation o on o.id_proc_tech = pt.id join "
                  "mnf_operation.operation_type ot on ot.id = o.id_type where a.id = ? and "
                  "(coalesce(?, '') = '' or ot.s_caption = ?) order by o.orderby limit 1 "
                  "returning id",
                  {work.worker, work.pieces, work.date, work.shift, work.hours, work.line,
                   work.operation, work.operation});
}

qint64 PlantBuilder::receiptOrder(qint64 warehouse, qint64 from, const QString& document)
{
    // The warehouse goes into id_department and the document text into id_accomp_doc.
    return insert("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, "
                  "id_department) values (current_date, ?, ?, ?) returning id",
                  {document, from, warehouse});
}

qint64 PlantBuilder::shipment(qint64 customer, qint64 person)
{
    return insert("insert into stk_stocks.stock_out(id_person, id_jur_pers, id_accomp_doc, "
                  "date_out) values (?, ?, 0, current_date) returning id",
                  {person, customer});
}

qint64 PlantBuilder::purchaseRequest(qint64 supplier, qint64 person, int daysToDelivery)
{
    return insert("insert into stk_purchase.purchase_doc(id_jur_person, id_person, d_in) values "
                  "(?, ?, current_date + ?::integer) returning id",
                  {supplier, person, daysToDelivery});
}

qint64 PlantBuilder::purchaseLine(qint64 request, qint64 item, double quantity, double price,
                                  int state)
{
    // cnt_need starts equal to the ordered quantity.
    return insert("insert into stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt, "
                  "cnt_need, gds_price, state) values (?, ?, ?::numeric, ?::numeric, "
                  "?::numeric, ?) returning id",
                  {request, item, quantity, quantity, price, state});
}

qint64 PlantBuilder::idOf(const QString& sql, const QString& name)
{
    db::FirstRow row(connection_(), sql, {name});
    // Gives 0 when no row matches; among duplicates the lowest id wins.
    return row.found() ? row.id("id") : 0;
}

qint64 PlantBuilder::itemNamed(const QString& marka)
{
    return idOf("select id from cmn_inventory_items.inventory_items where marka = ? order by id "
                "limit 1",
                marka);
}

qint64 PlantBuilder::departmentNamed(const QString& caption)
{
    return idOf("select id from cmn_department.department where s_caption = ? order by id "
                "limit 1",
                caption);
}

qint64 PlantBuilder::counterpartyNamed(const QString& caption)
{
    return idOf("select id from cmn_contractor.jur_person where s_caption = ? order by id "
                "limit 1",
                caption);
}

QString PlantBuilder::stockRows(qint64 item, qint64 warehouse)
{
    // Each matching row as count/reserve with trailing zeros trimmed, ordered by id and separated
    // by blanks: rows 10 and 2.5, then 4 and 0, give "10/2.5 4/0". An item or warehouse of 0
    // matches any, and no rows give an empty string.
    return db::FirstRow(connection_(),
                        "select coalesce(string_agg(trim_scale(count) || '/' || "
                        "trim_scale(reserve), ' ' order by id), '') as rows from "
                        "stk_stocks.stock where (?::bigint = 0 or id_ii = ?) and (?::bigint = 0 "
                        "or id_stock = ?)",
                        {item, item, warehouse, warehouse})
        .text("rows");
}
