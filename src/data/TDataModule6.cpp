/*
 * Builds the program's shared data module: one connection, ADO_DB, and the named queries, tables
 * and commands that windows reach through the global DataModule6. The constructor creates ADO_DB
 * first, because every dataset and command is created on it. It then attaches each fixed SELECT
 * text and sets its parameters and filters, and opens the connection only at the end. The four
 * shift journals are made from one SQL text with the shift number replaced. Long report reads can
 * go through a second, lazily made connection that prefers a standby, and dataAgeNote describes
 * how far that standby lags.
 */
#include "TDataModule6.h"

#include <data/SqlNumber.h>
#include <db/FirstRow.h>

// Starts null, and the constructor does not assign it, so anything using the global needs an
// instance stored in it first.
TDataModule6* DataModule6 = nullptr;

namespace {

// Lists only employees. The inner joins leave out a person whose staff position, department or
// role has no matching row.
const char* const k_workers =
    "SELECT person.s_caption, s_second_name, s_first_name, s_third_name, b_employee, "
    "person.id, staff.s_caption s_staffpos, staff.id staff_id, dep.s_caption s_department, "
    "dep.id dep_id , roles.s_caption s_role, roles.id role_id FROM hrms_staffpos.staffpos "
    "staff, cmn_contractor.person person, cmn_department.department dep, adm_role.roles "
    "roles where person.b_employee = true and staff.id=person.id_staffpos and "
    "dep.id=person.id_department and roles.id = person.id_role order by s_caption";

// The caller binds :id_proc_tech before opening. Rows come in the operations' orderby column
// order.
const char* const k_operation =
    "select distinct o.*, ot.s_caption s_type, ii.marka, os.s_caption s_state from "
    "mnf_operation.operation o, mnf_operation.operation_type ot, "
    "cmn_inventory_items.inventory_items ii, mnf_operation.operation_state os where "
    "ii.id=o.id_inventory_items and ot.id = o.id_type and o.id_proc_tech = :id_proc_tech "
    "and os.id = o.id_state order by orderby";

const char* const k_operation_type =
    "select * from mnf_operation.operation_type order by s_caption";

// Template for all four shift journals; shiftQuery swaps the "smena.smena=1" term for the wanted
// shift. It needs :data and :OK bound. summa is (kol_vo − brak) × cena rounded to 2 places, so
// kol_vo 10, brak 2 and cena 1.5 give 12.00. nmn is one label for id_state 0 and another for any
// other state.
const char* const k_Smena1 =
    "select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, "
    "smena.cena,person.s_caption fio, ii1.marka, ot.s_caption vid_oper, (SELECT (CASE "
    "id_state WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, o.id, "
    "smena.kol_vo, smena.brak, round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, "
    "2) as summa, smena.prize,time, smena.ok, date(vvod) as vvod, smena.id_doc, "
    "smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use, ii.marka "
    "as s_caption_color from cmn_contractor.person "
    "person,cmn_inventory_items.inventory_items ii1, mnf_operation.operation "
    "o,accounts_dep.smena, mnf_operation.operation_type ot, mnf_app.app_spec as2, "
    "cmn_inventory_items.inventory_items ii where smena.i_id=ii1.id and smena.o_id=o.id "
    "and ii.id = as2.id_ral and as2.id_ii = ii1.id and as2.id=smena.id_doc_item and "
    "o.id_type=ot.id and smena.smena=1 and smena.data=:data and ok!=:OK and smena.w_id= "
    "person.id order by ii1.marka, fio,ot.s_caption, o.id";

// An inner join, so a department whose id_parent matches no row of v_department is not listed.
const char* const k_department =
    "select d.*, d1.s_caption s_parent from cmn_department.department d, "
    "cmn_department.v_department d1 where d.id_parent = d1.id order by s_caption;";

// tp_cnt counts the item's processes. The left join to proc_tech gives an item one row per
// process, so an item with two processes appears twice. The row with id 0 is excluded. The text
// ends in a newline so that the appended ORDER BY lands on its own SQL line.
const char* const k_inventory_items =
    "select ii.*, (CASE ii.ral WHEN true THEN '+' END) as s_ral, it.s_caption as s_type, "
    "n.s_caption as s_nom, m.s_identification, (select count(pt.id) from "
    "mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt,pt2.id_gds, "
    "ii2.marka as s_caption_gds from cmn_inventory_items.inventory_items ii left join "
    "cmn_inventory_items.ii_type it on ii.id_type = it.id left join "
    "cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join cmn_msm.msm m on "
    "m.id = ii.id_msm left join mnf_proc_tech.proc_tech pt2 on "
    "ii.id=pt2.id_inventory_items\n"
    "left join cmn_inventory_items.inventory_items ii2 on ii2.id=pt2.id_gds where ii.id<>0\n";

const char* const k_staffpos =
    "SELECT s.*, d.s_caption s_dep FROM hrms_staffpos.staffpos s, "
    "cmn_department.department d where d.id=s.id_department order by s.s_caption";

const char* const k_nomenclature =
    "select n.*, d.s_caption s_department from cmn_inventory_items.nomenclature n, "
    "cmn_department.department d where d.id=n.id_department order by s_caption";

// yesno shows "+" for an active role and "-" for an inactive one.
const char* const k_role =
    "select *, case when b_active then '+' else '-' end as yesno from adm_role.roles order "
    "by s_caption";

// Ordered by the item name each process keeps (the same as s_ii), from its index; each
// process's total summed through the operations' index as the row comes.
const char* const k_proc_tech =
    "select coalesce((select sum(o.price) from mnf_operation.operation o where "
    "o.id_proc_tech = pt.id), 0) as full_price, pt.id, pt.s_caption, ii.marka as s_ii, "
    "pt.id_inventory_items, pt.id_gds, ii2.marka s_gds from mnf_proc_tech.proc_tech pt "
    "left join cmn_inventory_items.inventory_items ii on ii.id = pt.id_inventory_items "
    "left join cmn_inventory_items.inventory_items ii2 on ii2.id = pt.id_gds "
    "order by pt.ii_marka";

const char* const k_jur_person =
    "select jp.* from cmn_contractor.jur_person jp order by jp.s_caption";

// balance is count less reserve. Only warehouses of department type 1 or 2 are listed.
const char* const k_stock =
    "select s.*, (s.count-s.reserve) as balance, ii.marka as ii_caption, d.s_caption "
    "d_caption from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, "
    "cmn_department.department d where s.id_ii = ii.id and s.id_stock =d.id and "
    "(d.\"type\" =2 or d.\"type\" =1)";

// cnt_accept counts the incoming document's lines not yet accepted. The department must have a
// type other than 0.
const char* const k_stock_in =
    "select si.*, jp.s_full_caption as jp_caption, d.s_caption as dep_caption, (select "
    "count(si2.id) from stk_stocks.spec_in si2 where si2.accept = false and "
    "si.id=si2.id_stock_in) as cnt_accept from stk_stocks.stock_in si, "
    "cmn_contractor.jur_person jp, cmn_department.department d where si.id_jur_pers = "
    "jp.id and si.id_department = d.id and d.\"type\" <>0 group by si.id, "
    "jp.s_full_caption, d.s_caption;";

// Only top-level documents (id_app_doc = 0), newest d_date first.
const char* const k_app_doc =
    "SELECT ad.*, jp.s_full_caption s_jp_caption, p.s_caption s_person_caption, jp.id as "
    "id_jp FROM mnf_app.app_doc ad, cmn_contractor.jur_person jp, cmn_contractor.person p "
    "where ad.id_jur_person = jp.id and ad.id_person = p.id and ad.id_app_doc =0 order by "
    "d_date DESC";

// Free stock is summed over every warehouse row of the material and of the paint (a
// "distinct" sum would count two warehouses with the same free quantity once).
const char* const k_app_spec =
    "SELECT as1.id, as1.cnt-as1.done as cnt_done, as1.cnt, as1.done, as1.id_ii, as1.price, "
    "ii.marka ii_s_caption, m.s_identification as msm_s_caption, as1.id_app_doc, "
    "ii.ral_cons, as1.job_price, as1.gds_price, (case when as1.id_ral <> 0 then "
    "ii.ral_cons*cnt else 0 end)::t_money as ral_need, "
    "ii2.marka as ral_s_caption, (ii.massa*as1.cnt)::t_money as gds_need, ii1.marka as "
    "gds_s_caption, ii1.id as id_gds, ii1.id_type as id_type_gds, case when "
    "ad.id_app_doc=0 then NULL else ad.id_app_doc end as ad_id_app_doc, ad.d_mnf, "
    "ad.d_out, ad.id_jur_person, ad.id_person, ad.id_app_spec, (select "
    "sum(s.count-s.reserve) as stk_gds from stk_stocks.stock s where s.id_ii = ii1.id), "
    "(select sum(s.count-s.reserve) as stk_ral from stk_stocks.stock s where s.id_ii = "
    "as1.id_ral), case when as1.accept then 'Да' else 'Нет' end as "
    "yesno,as1.accept, (ii.massa)::t_money as massa_1gds, as1.id_ral, case when "
    "as1.accept_stock=2 then 'Да' else 'Нет' end as yesno_stk,as1.accept_stock FROM "
    "cmn_inventory_items.inventory_items ii, cmn_msm.msm m, "
    "cmn_inventory_items.inventory_items ii1, mnf_proc_tech.proc_tech pt left join "
    "mnf_app.app_spec as1 on as1.id_ii = :ii_id2 left join mnf_app.app_doc ad on ad.id = "
    "as1.id_app_doc left join cmn_inventory_items.inventory_items ii2 on ii2.id = "
    "as1.id_ral where m.id = ii.id_msm and pt.id_inventory_items = ii.id and ii.id = "
    ":ii_id1 and ii1.id=pt.id_gds order by as1.id_app_doc DESC, as1.id desc";

// The material and paint lines of request lines; shipment lines (on a shipment document)
// share the table, their id_stock naming the customer.
const char* const k_spec_out =
    "SELECT ii.marka, ii.id as ii_id, ii.id_nom, d.s_caption , id_stock_out, id_stock, "
    "cnt_gds, d_datetime, so.accept, so.id, so.id_app_doc, m.s_identification as "
    "msm_caption, as2.id_ral, case when so.accept then 'Да' else 'Нет' end as yesno, "
    "id_app_spec, ii.ral_cons, so.price, so.price*so.cnt_gds::t_money as all_price_gds "
    "FROM stk_stocks.spec_out so, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, "
    "cmn_department.department d, mnf_app.app_spec as2 where ii.id = so.id_gds and "
    "ii.id_msm = m.id and d.id = so.id_stock and as2.id=id_app_spec and so.id_stock_out=0 "
    "order by id_app_doc "
    "desc, so.id_app_spec asc, ii.marka asc";

// The caller binds :s_name, the login name, before opening.
const char* const k_user = "select * from adm_user.users u where s_name = :s_name";

QString shiftQuery(int shift)
{
    // k_Smena1 has exactly one "smena.smena=1", so shiftQuery(3) yields the same text filtered on
    // smena.smena=3.
    return QString::fromUtf8(k_Smena1).replace(QLatin1String("smena.smena=1"),
                                               QStringLiteral("smena.smena=%1").arg(shift));
}

}  // namespace

QString TDataModule6::defaultConnectionString()
{
    return QStringLiteral("Provider=MSDASQL.1;Password=mubfelx;Persist Security Info=True;"
                          "User ID=sys;Data Source=kirno_erp_dev");
}

// Everything except the final Open only configures objects, so a db::Error from Open leaves every
// dataset already created and parented to this object.
TDataModule6::TDataModule6(const QString& connectionString, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule6"));
    ADO_DB = new db::Connection(this);
    ADO_DB->setObjectName(QStringLiteral("ADO_DB"));
    ADO_DB->setConnectionString(connectionString);
    ADO_DB->recordActionsIn(QStringLiteral("public.action_done"));
    ADO_DB->setLimits({});
    // Open lists re-read what other workstations change.
    ADO_DB->followChanges();

    // Control gets empty SQL, which query() turns into an empty SQL list.
    workers = query("workers", QString::fromUtf8(k_workers));
    Control = query("Control", {});
    operation = query("operation", QString::fromUtf8(k_operation));
    operation_type = query("operation_type", QString::fromUtf8(k_operation_type));
    Smena1 = query("Smena1", shiftQuery(1));
    Smena2 = query("Smena2", shiftQuery(2));
    DelSmena = command();
    Smena3 = query("Smena3", shiftQuery(3));
    H_Tabel_ins = command();
    Smena4 = query("Smena4", shiftQuery(4));
    // The journal never shows records marked "ta", whoever signs in.
    for (db::Query* shift : {Smena1, Smena2, Smena3, Smena4})
        shift->setParam(QStringLiteral("OK"), QStringLiteral("ta"));
    department = query("department", QString::fromUtf8(k_department));
    cmd_all = command();
    // k_inventory_items already ends in a newline, so appending kItemsByNameSql adds the
    // index-friendly ORDER BY as a separate line.
    inventory_items = query("inventory_items",
                            QString::fromUtf8(k_inventory_items) + QLatin1String(kItemsByNameSql));
    // The catalogue comes in its order from an index.
    inventory_items->setPlannedForFirstScreen(true);
    // kItemsByName names, in field terms, the same order that kItemsByNameSql gives the rows.
    inventory_items->setSortGivenBySql(QLatin1String(kItemsByName));
    // ver and msm are bound to tables by name rather than to SELECT text.
    ver = new db::Table(ADO_DB, this);
    ver->setObjectName(QStringLiteral("ver"));
    ver->setTableName(QStringLiteral("ver"));
    staffpos = query("staffpos", QString::fromUtf8(k_staffpos));
    nomenclature = query("nomenclature", QString::fromUtf8(k_nomenclature));
    role = query("role", QString::fromUtf8(k_role));
    proc_tech = query("proc_tech", QString::fromUtf8(k_proc_tech));
    proc_tech->setPlannedForFirstScreen(true);
    jur_person = query("jur_person", QString::fromUtf8(k_jur_person));
    stock = query("stock", QString::fromUtf8(k_stock));
    stock_in = query("stock_in", QString::fromUtf8(k_stock_in));
    msm = new db::Table(ADO_DB, this);
    msm->setObjectName(QStringLiteral("msm"));
    msm->setTableName(QStringLiteral("cmn_msm.msm"));
    app_doc = query("app_doc", QString::fromUtf8(k_app_doc));
    app_spec = query("app_spec", QString::fromUtf8(k_app_spec));
    // Hides request lines with nothing left to make: cnt_done is cnt − done, so a line with cnt 10
    // and done 10 gives 0 and is filtered out.
    app_spec->setFilter(QStringLiteral("cnt_done>0"));
    spec_out = query("spec_out", QString::fromUtf8(k_spec_out));
    // The issue lines of the years come in their order from an index.
    spec_out->setPlannedForFirstScreen(true);
    user = query("user", QString::fromUtf8(k_user));

    // Opened last, after every dataset is attached and configured.
    ADO_DB->Open();
}

db::Query* TDataModule6::query(const char* name, const QString& sql)
{
    auto* q = new db::Query(ADO_DB, this);
    q->setObjectName(QLatin1String(name));
    // Each text line becomes one SQL line.
    q->SQL() = sql.split('\n');
    // Splitting an empty string yields one empty line, so the list is cleared to leave the query
    // with no SQL at all.
    if (sql.isEmpty())
        q->SQL().clear();
    return q;
}

db::Command* TDataModule6::command()
{
    return new db::Command(ADO_DB, this);
}

QString TDataModule6::SqlNumber(const QString& text) const
{
    // Uses decimal_separator as it stands at the time of the call; it must be "." or "," or the
    // call throws Refusal.
    return ::SqlNumber(text, decimal_separator);
}

void TDataModule6::execute(const QString& sql)
{
    // The one shared command runs each statement, with no bound parameters, so any value in the
    // text has to be formatted first (numbers through SqlNumber).
    cmd_all->Execute(sql);
}

db::Connection* TDataModule6::readingConnection()
{
    // With a single server there is no standby to prefer, so reads share the main connection.
    if (!ADO_DB->namesServerList())
        return ADO_DB;
    // Created once and kept for later calls, parented to this module.
    if (!standbyReads_) {
        standbyReads_ = new db::Connection(this);
        standbyReads_->setObjectName(QStringLiteral("StandbyReads"));
        standbyReads_->setTarget(db::Connection::Target::StandbyFirst);
        // Signing in as another login closes the program's connection: the reads follow.
        connect(ADO_DB, &db::Connection::closing, standbyReads_, &db::Connection::Close);
    }
    // Re-read on each call: after a sign-in with another login, the reading connection is closed
    // and reopened with the new string.
    if (standbyReads_->ConnectionString() != ADO_DB->ConnectionString()) {
        standbyReads_->Close();
        standbyReads_->setConnectionString(ADO_DB->ConnectionString());
    }
    // Also reopens it after ADO_DB's closing signal has closed it.
    if (!standbyReads_->Connected())
        standbyReads_->Open();
    return standbyReads_;
}

QString TDataModule6::dataAgeNote(db::Connection& connection)
{
    // standby_data_age() is read as a single row: whether the server lags, by how many seconds,
    // and the time its data was replayed to.
    db::FirstRow age(connection,
                     "select behind::int as behind, seconds, replayed from standby_data_age()");
    constexpr qint64 kCurrentEnough = 5;
    // Lags of up to 5 seconds count as current and give an empty note. A lag of 12 seconds gives a
    // note with the replay time and "12".
    if (!age.flag("behind") || age.id("seconds") <= kCurrentEnough)
        return {};
    return QStringLiteral("Данные резервного сервера на %1 (отстают на %2 с).")
        .arg(age.text("replayed"))
        .arg(age.id("seconds"));
}
