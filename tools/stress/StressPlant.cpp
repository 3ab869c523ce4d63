/*
 * Seeds the throw-away plant database for a stress run and sets up the run's bookkeeping.
 * addStressWork inserts, in one transaction, customer requests with lines, supplier deliveries,
 * shipment requests, empty receipt orders, oversized requests and purchase requests, each set
 * sized through generate_series from its arguments or a fixed count. prepareRunRecords, in its own
 * transaction, creates schema stress, adds a stress_tag column that defaults to a session setting
 * to action_done and to every table in rowLimits(), and creates the attempts ledger, a view
 * matching it to action_done, and a table of the row limits.
 */
#include "StressPlant.h"

#include "Acts.h"

#include <QString>
#include <algorithm>
#include <set>

#include <db/Command.h>
#include <db/Connection.h>

void addStressWork(db::Connection& connection, int requests, int deliveries)
{
    // Sizes follow the arguments: for requests = 20 there are 20 request documents, 5 shipment
    // requests, max(60, 100) = 100 empty receipt orders and max(5, 4) = 5 oversized requests,
    // while deliveries sets only the number of delivery documents.
    db::Transaction tx(connection);
    // Each query writes SQL's modulo as %% and turns it into % after arg() has filled %1. In the
    // first query a line's quantity is 2 + (d.id * 7 + p.n * 3) % 12, always 2 to 13: for document
    // 5 and product row 2, 2 + 41 % 12 = 7.
    db::Command command(&connection);
    // Each request has four lines of the products that have a process, painted in a colour
    // of their own when the product is painted.
    command.Execute(
        QStringLiteral(
            "with d as (insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) "
            "select (select min(id) from cmn_contractor.jur_person where id > 0), (select "
            "id_person from adm_user.users where s_name = 'zulmira'), current_date + 7, "
            "current_date + 14 from generate_series(1, %1) returning id), "
            "p as (select ii.id, ii.ral, pt.id_gds, row_number() over (order by ii.id) as n from "
            "cmn_inventory_items.inventory_items ii join mnf_proc_tech.proc_tech pt on "
            "pt.id_inventory_items = ii.id where ii.id_type = 1), "
            "c as (select id, row_number() over (order by id) as n from "
            "cmn_inventory_items.inventory_items where id_nom = 7) "
            "insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, price, "
            "cost_price, master_id) select d.id, p.id, 2 + (d.id * 7 + p.n * 3) %% 12, case when "
            "p.ral then (select c.id from c where c.n = 1 + (d.id + p.n) %% (select count(*) from "
            "c)) else 0 end, p.id_gds, 100, 0, 0 from d, p")
            .arg(requests)
            .replace("%%", "%"));
    // Deliveries of every raw material, paint and blank to the warehouses that keep them.
    command.Execute(
        QStringLiteral(
            "with o as (insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, "
            "id_department) select current_date, 'НАГР-' || g, (select min(id) from "
            "cmn_contractor.jur_person where id > 0), (select id from cmn_department.department "
            "where type = 2 order by id offset g %% 2 limit 1) from generate_series(1, %1) g "
            "returning id) "
            "insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, nds, "
            "accept) select o.id, ii.id, ii.id_msm, case when ii.id_nom = 7 then 5 else 150 end, "
            "greatest(ii.cost_price, 1), 0, false from o, cmn_inventory_items.inventory_items ii "
            "where ii.id > 0 and ii.id_type in (0, 2, 3)")
            .arg(deliveries)
            .replace("%%", "%"));
    // Shipment requests of the customers, waiting for lines.
    command.Execute(
        QStringLiteral(
            "insert into stk_stocks.stock_out(date_out, id_accomp_doc, id_jur_pers, id_person) "
            "select current_date + 3, 'ОТГР-' || g, (select min(id) from cmn_contractor.jur_person "
            "where id > 0), (select id_person from adm_user.users where s_name = 'sklad') from "
            "generate_series(1, %1) g")
            .arg(requests / 4));
    // Empty receipt orders, as the finished-goods receipt window makes one before it receives
    // into it, for the finished-goods and the blanks warehouse; and orders of the raw
    // warehouses that purchase lines are taken into.
    command.Execute(
        QStringLiteral(
            "insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
            "select current_date, 'ГП-' || g, (select min(id) from cmn_department.department where "
            "type = -1 and id > 0), (select id from cmn_department.department where type = g %% 2 "
            "order by id limit 1) from generate_series(1, %1) g")
            .arg(std::max(3 * requests, 100))
            .replace("%%", "%"));
    // Twenty receipt orders whatever the sizes, alternating by g % 2 between the first two type-2
    // departments in id order.
    command.Execute(
        QStringLiteral(
            "insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
            "select current_date, 'ЗАК-' || g, (select min(id) from cmn_contractor.jur_person where "
            "id > 0), (select id from cmn_department.department where type = 2 order by id offset g "
            "%% 2 limit 1) from generate_series(1, 20) g")
            .replace("%%", "%"));
    // Lines far beyond the stock: the planner orders their blanks or material.
    command.Execute(
        QStringLiteral(
            "with d as (insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) "
            "select (select min(id) from cmn_contractor.jur_person where id > 0), (select "
            "id_person from adm_user.users where s_name = 'kestova'), current_date + 30, "
            "current_date + 60 from generate_series(1, %1) returning id), "
            "p as (select ii.id, pt.id_gds, row_number() over (order by ii.id) as n, count(*) over "
            "() as products from cmn_inventory_items.inventory_items ii join "
            "mnf_proc_tech.proc_tech pt on pt.id_inventory_items = ii.id where ii.id_type = 1) "
            "insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, price, "
            "cost_price, master_id) select d.id, p.id, 5000, 0, p.id_gds, 100, 0, 0 from d join p "
            "on p.n = 1 + d.id %% p.products")
            .arg(std::max(requests / 4, 4))
            .replace("%%", "%"));
    // Purchase requests of the buyer with lines being prepared, priced or not, and released.
    command.Execute(
        QStringLiteral(
            "with d as (insert into stk_purchase.purchase_doc(d_in, id_jur_person, id_person) "
            "select current_date + 5, (select min(id) from cmn_contractor.jur_person where id > 0), "
            "(select id_person from adm_user.users where s_name = 'sklad') from "
            "generate_series(1, 20) returning id), "
            "i as (select id, row_number() over (order by id) as n from "
            "cmn_inventory_items.inventory_items where id_type in (0, 3)) "
            "insert into stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt, cnt_need, "
            "gds_price, state) select d.id, i.id, 10 + i.n, 10 + i.n, case when i.n %% 3 = 0 then 0 "
            "else 50 + i.n end, case when i.n %% 3 = 1 then 1 else 0 end from d join i on i.n <= 6")
            .replace("%%", "%"));
    // The oversized requests each take one product, row 1 + d.id % products, so with 10 products
    // document 23 gets row 4 at quantity 5000. The purchase requests give each of 20 documents the
    // first six items of type 0 or 3, leaving every third unpriced and putting rows with n % 3 = 1
    // in state 1.
    tx.commit();
}

void prepareRunRecords(db::Connection& connection)
{
    db::Transaction tx(connection);
    db::Command command(&connection);
    // Fails when schema stress already exists, so each database can be prepared only once.
    command.Execute("create schema stress");
    // A set, so a table named here and in rowLimits(), or by several limits, gets its column once;
    // a second add column of the same name would fail.
    std::set<QString> tagged{QStringLiteral("public.action_done")};
    for (const RowLimit& limit : rowLimits())
        tagged.insert(QString::fromLatin1(limit.table));
    // The default is evaluated per inserted row, so each row carries the tag of the session that
    // wrote it; the true argument makes current_setting return null instead of raising when the
    // setting is unknown, and nullif turns an empty setting into null.
    for (const QString& table : tagged)
        command.Execute(QStringLiteral("alter table %1 add column stress_tag text default "
                                       "nullif(current_setting('kirno_stress.tag', true), '')")
                            .arg(table));
    // The view stress.committed joins on this column.
    command.Execute("create index on public.action_done (stress_tag)");
    // One row per attempt, keyed like the tag: the view below matches a row only where stress_tag
    // reads intention.attempt, for example 42.3.
    command.Execute("create table stress.attempts (intention bigint not null, attempt integer "
                    "not null, act text not null, outcome text not null, action uuid, "
                    "created_row bigint, item bigint, from_warehouse bigint, to_warehouse "
                    "bigint, amount numeric, primary key (intention, attempt))");
    // The attempts whose commit reached the database, whatever their workstation was told.
    command.Execute("create view stress.committed as select a.* from stress.attempts a join "
                    "public.action_done d on d.stress_tag = a.intention || '.' || a.attempt");
    command.Execute("create table stress.row_limits (act text, tbl text, most integer)");
    // One row per entry of rowLimits(), with the act's name from actName and its values written
    // into the SQL text.
    for (const RowLimit& limit : rowLimits())
        command.Execute(QStringLiteral("insert into stress.row_limits values ('%1', '%2', %3)")
                            .arg(QLatin1String(actName(limit.act)), QLatin1String(limit.table))
                            .arg(limit.most));
    tx.commit();
}
