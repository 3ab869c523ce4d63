/*
 * Holds two fixed lists of SQL checks over the plant's data and runs them. Each check is a name
 * and one query that counts the rows breaking a rule. The first list holds rules that must hold at
 * any moment. The second holds the traces an action stopped midway would leave. findViolations
 * takes either list, runs its queries one after another on the caller's connection and keeps only
 * those whose count is not zero, so an empty result means every check in that list found nothing.
 */
#include "Invariants.h"

#include <db/Query.h>

// Built on the first call and kept for the program's life, so every later call returns the same
// vector and a caller may keep the reference. The order of the entries is the order findViolations
// reports them in.
const std::vector<Check>& invariantChecks()
{
    // In the timesheet check each sheet row is paired with days 1 to 31, cut to the length of its
    // month: for a February of a leap year, the first of the month plus a month less a day is the
    // 29th, so days 1 to 29 are compared. Each day's cell is read by name, d1 to d31, through
    // to_jsonb. A missing or null cell counts as 0, and so does a day with no hours, so a sheet
    // with an empty cell and no hours that day passes.
    static const std::vector<Check> checks{
        // A line never uses more than its issue line was taken for.
        {"used_above_issue_line",
         "select count(*) as rows from stk_stocks.spec_out so where so.id_stock_out = 0 and "
         "so.cnt_gds < coalesce((select sum(u.cnt) from accounts_dep.smena_use u where "
         "u.id_spec_out = so.id), 0) + coalesce((select sum(r.cnt) from "
         "stk_stocks.spec_out_stock r where r.id_spec_out = so.id), 0)"},
        // Each operation of a line's process copy counts the pieces of its work records.
        {"operation_counter_differs_from_records",
         "select count(*) as rows from mnf_proc_tech.tp_operation t where t.done <> coalesce((select "
         "sum(s.kol_vo) from accounts_dep.smena s where s.id_doc_item = t.app_spec_id and "
         "s.o_id = t.operation_id), 0)"},
        // A line in production counts the pieces of its first operation still open.
        {"line_counter_differs_from_records",
         "select count(*) as rows from mnf_app.app_spec a where a.state = 2 and exists (select 1 from "
         "mnf_proc_tech.tp_operation t where t.app_spec_id = a.id and t.cnt > t.done) and "
         "a.done <> (select t.done from mnf_proc_tech.tp_operation t where t.app_spec_id = "
         "a.id and t.cnt > t.done order by t.orderby, t.id limit 1)"},
        {"line_done_above_count", "select count(*) as rows from mnf_app.app_spec where done > cnt"},
        {"timesheet_cell_differs_from_hours",
         "select count(*) as rows from accounts_dep.h_tabel h cross join generate_series(1, 31) d "
         "where d <= extract(day from make_date(h.year, h.month, 1) + interval '1 month' - "
         "interval '1 day') and coalesce((to_jsonb(h) ->> ('d' || d))::int, 0) <> "
         "coalesce((select sum(s.time) from accounts_dep.smena s where s.w_id = h.w_id and "
         "s.smena = h.smena and s.data = make_date(h.year, h.month, d)), 0)"},
        {"hours_without_timesheet_row",
         "select count(*) as rows from (select distinct w_id, smena, data from accounts_dep.smena "
         "where time <> 0) s where not exists (select 1 from accounts_dep.h_tabel h where "
         "h.w_id = s.w_id and h.smena = s.smena and h.year = extract(year from s.data) and "
         "h.month = extract(month from s.data))"},
        // Taken into work twice: two issue lines of one item, or two process copies.
        {"line_taken_twice",
         "select count(*) as rows from (select id_app_spec, id_gds from stk_stocks.spec_out where "
         "id_stock_out = 0 and id_app_spec <> 0 group by 1, 2 having count(*) > 1) d"},
        // A released purchase line goes into one receipt order, once.
        {"purchase_line_received_twice",
         "select count(*) as rows from (select id_purchase_spec from stk_stocks.spec_in where "
         "id_purchase_spec <> 0 group by 1 having count(*) > 1) d"},
        // A shipment request has each product once.
        {"product_twice_on_shipment_request",
         "select count(*) as rows from (select id_stock_out, id_gds from stk_stocks.spec_out "
         "where id_stock_out <> 0 group by 1, 2 having count(*) > 1) d"},
        // A production line counts what its shipment lines carry.
        {"shipped_differs_from_shipment_lines",
         "select count(*) as rows from mnf_app.app_spec a where a.shipped <> coalesce((select "
         "sum(so.cnt_gds) from stk_stocks.spec_out so where so.id_app_spec = a.id and "
         "so.id_stock_out <> 0), 0)"},
        {"process_copied_twice",
         "select count(*) as rows from (select app_spec_id, operation_id from "
         "mnf_proc_tech.tp_operation group by 1, 2 having count(*) > 1) d"},
        // The process list's order: each process keeps its item's name as it stands.
        {"process_keeps_another_item_name",
         "select count(*) as rows from mnf_proc_tech.proc_tech pt left join "
         "cmn_inventory_items.inventory_items ii on ii.id = pt.id_inventory_items where "
         "pt.ii_marka is distinct from ii.marka"},
    };
    return checks;
}

// Built once like invariantChecks. Each entry counts one side of a pair of rows an action writes
// together, such as a line's state and its material lines, process copy, receipt line or reserve.
// A nonzero count points at rows whose companions never landed.
const std::vector<Check>& halfWrittenChecks()
{
    // Where a check sums another table, coalesce turns "no rows" into 0. A shipment line of 3
    // pieces with no reservations at all is counted, while one of 0 pieces with none is not.
    static const std::vector<Check> checks{
        {"taken_without_material_line",
         "select count(*) as rows from mnf_app.app_spec a where a.accept and a.state in (1, 2) and "
         "a.id_gds <> 0 and not exists (select 1 from stk_stocks.spec_out so where "
         "so.id_app_spec = a.id and so.id_gds = a.id_gds and so.id_stock_out = 0)"},
        {"taken_without_paint_line",
         "select count(*) as rows from mnf_app.app_spec a where a.accept and a.state in (1, 2) and "
         "a.id_ral <> 0 and not exists (select 1 from stk_stocks.spec_out so where "
         "so.id_app_spec = a.id and so.id_gds = a.id_ral and so.id_stock_out = 0)"},
        {"material_line_without_taken_line",
         "select count(*) as rows from stk_stocks.spec_out so join mnf_app.app_spec a on a.id = "
         "so.id_app_spec where so.id_stock_out = 0 and a.state = 0"},
        {"in_production_without_process_copy",
         "select count(*) as rows from mnf_app.app_spec a where a.state = 2 and not exists (select 1 "
         "from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id)"},
        {"issued_state_differs_from_lines",
         "select count(*) as rows from mnf_app.app_spec a join stk_stocks.spec_out so on "
         "so.id_app_spec = a.id and so.id_stock_out = 0 where (a.state = 1 and so.accept) or "
         "(a.state = 2 and not so.accept)"},
        {"process_copy_of_unissued_line",
         "select count(*) as rows from mnf_proc_tech.tp_operation t join mnf_app.app_spec a on a.id = "
         "t.app_spec_id where a.state < 2"},
        {"work_record_without_process_copy",
         "select count(*) as rows from accounts_dep.smena s where not exists (select 1 from "
         "mnf_proc_tech.tp_operation t where t.app_spec_id = s.id_doc_item and "
         "t.operation_id = s.o_id)"},
        {"shipment_line_without_its_reserve",
         "select count(*) as rows from stk_stocks.spec_out so where so.id_stock_out <> 0 and "
         "so.so_state = 0 and so.cnt_gds <> coalesce((select sum(r.cnt) from "
         "stk_stocks.spec_out_stock r where r.id_spec_out = so.id), 0)"},
        {"received_without_receipt_line",
         "select count(*) as rows from mnf_app.app_spec a where a.accept_stock = 2 and not "
         "exists (select 1 from stk_stocks.spec_in si where si.id_app_spec = a.id and "
         "si.accept)"},
        {"receipt_line_of_unreceived_line",
         "select count(*) as rows from stk_stocks.spec_in si join mnf_app.app_spec a on a.id "
         "= si.id_app_spec where si.accept and a.accept_stock <> 2"},
        {"received_line_with_open_work",
         "select count(*) as rows from mnf_app.app_spec a where a.accept_stock = 2 and exists "
         "(select 1 from accounts_dep.smena s where s.id_doc_item = a.id and s.ok <> 'ok')"},
        {"purchase_in_stock_without_receipt_line",
         "select count(*) as rows from stk_purchase.purchase_spec ps where ps.state = 2 and not "
         "exists (select 1 from stk_stocks.spec_in si where si.id_purchase_spec = ps.id)"},
        {"receipt_line_of_purchase_not_in_stock",
         "select count(*) as rows from stk_stocks.spec_in si join stk_purchase.purchase_spec ps "
         "on ps.id = si.id_purchase_spec where ps.state <> 2 or si.accept <> ps.accept"},
        {"shipped_line_still_holds_stock",
         "select count(*) as rows from stk_stocks.spec_out so where so.id_stock_out <> 0 and "
         "so.so_state = 1 and exists (select 1 from stk_stocks.spec_out_stock r where "
         "r.id_spec_out = so.id)"},
        {"brigade_left_behind",
         "select count(*) as rows from accounts_dep.person_temp pt where not exists (select 1 from "
         "accounts_dep.smena s where s.id = pt.id_smena)"},
    };
    return checks;
}

// Opens one query per check, in the list's order, on the caller's connection. Each query is
// expected to return a single row holding the count.
std::vector<Finding> findViolations(db::Connection& connection, const std::vector<Check>& checks)
{
    std::vector<Finding> found;
    for (const Check& check : checks) {
        db::Query count(&connection);
        count.setSQL(check.countSql);
        count.Open();
        // Every check shown names its count "rows". A new check must alias its count the same way
        // for this read to find it.
        long long rows = count["rows"].asInteger();
        // For the grouped checks the number is of groups, not rows. One line's operation copied
        // three times gives process_copied_twice a count of 1.
        if (rows != 0)
            found.push_back({check.name, rows});
    }
    return found;
}
