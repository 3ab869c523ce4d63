#include "StressPlant.h"

#include <db/Command.h>
#include <db/Connection.h>

void addStressWork(db::Connection& connection, int requests, int deliveries)
{
    db::Transaction tx(connection);
    db::Command command(&connection);
    // Each request has four lines of the products that have a process, painted in a colour
    // of their own when the product is painted.
    command.Execute(QStringLiteral(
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
    command.Execute(QStringLiteral(
        "with o as (insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, "
        "id_department) select current_date, 'НАГР-' || g, (select min(id) from "
        "cmn_contractor.jur_person where id > 0), (select id from cmn_department.department "
        "where type = 2 order by id offset g %% 2 limit 1) from generate_series(1, %1) g "
        "returning id) "
        "insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, nds, "
        "accept) select o.id, ii.id, ii.id_msm, case when ii.id_nom = 7 then 5 else 150 end, "
        "greatest(ii.cost_price, 1), 0, false from o, cmn_inventory_items.inventory_items ii "
        "where ii.id_type in (0, 2, 3)")
                        .arg(deliveries)
                        .replace("%%", "%"));
    // Shipment requests of the customers, waiting for lines.
    command.Execute(QStringLiteral(
        "insert into stk_stocks.stock_out(date_out, id_accomp_doc, id_jur_pers, id_person) "
        "select current_date + 3, 'ОТГР-' || g, (select min(id) from cmn_contractor.jur_person "
        "where id > 0), (select id_person from adm_user.users where s_name = 'sklad') from "
        "generate_series(1, %1) g")
                        .arg(requests / 4));
    tx.commit();
}
