#!/bin/bash
# generated-plant-test.sh SOURCE_DIR KIRNO_STRESS
# Generates a plant of a few days into a database of its own on the test cluster (PGHOST,
# PGPORT, PGUSER, PGPASSWORD), then: every invariant check passes, a broken counter is
# found (so the checks did look at this plant), each state 0..5 has lines, work records
# fall on all four shifts, and a second run is refused without adding anything.
set -euo pipefail
SOURCE_DIR=$1 STRESS=$2
DB=kirno_scale_$$
work=$(mktemp -d)
trap 'psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $DB" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
sql() { psql -X -q -tA -d "$DB" -v ON_ERROR_STOP=1 -c "$1"; }

# kirno-stress finds the driver by name; register it in files of our own.
driver=${KIRNO_ODBC_DRIVER:-$(source "$SOURCE_DIR/scripts/common.sh" && odbc_driver_path)}
printf '[PostgreSQL Unicode]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
export ODBCSYSINI=$work ODBCINI=$work/odbc.ini
: > "$work/odbc.ini"

"$SOURCE_DIR/scripts/generate-plant" "$PGHOST" "$PGPORT" "$DB" "$PGUSER" 0.03

PGDATABASE=$DB "$STRESS" --check-only || fail "invariant checks found rows"

states=$(sql "select string_agg(state || ':' || n, ' ' order by state) from (select state,
              count(*) as n from mnf_app.app_spec a join mnf_app.app_doc d on d.id = a.id_app_doc
              join cmn_contractor.jur_person j on j.id = d.id_jur_person
              where j.s_caption like 'Заказчик %' group by 1) s")
echo "lines per state: $states"
for s in 0 1 2 3 4 5; do
    [[ " $states" == *" $s:"* ]] || fail "no generated line in state $s"
done
[ "$(sql "select count(distinct smena) from accounts_dep.smena where w_id in (select id from
          cmn_contractor.person where s_second_name like 'Работник %')")" = 4 ] \
    || fail "work records not on all four shifts"
[ "$(sql "select count(*) > 0 from stk_stocks.spec_out where so_state = 0 and id_stock_out <> 0
          and id_app_spec in (select id from mnf_app.app_spec where state = 4)")" = t ] \
    || fail "no shipment line waiting with its reserve"

before=$(sql "select count(*) from accounts_dep.smena")
if "$SOURCE_DIR/scripts/generate-plant" "$PGHOST" "$PGPORT" "$DB" "$PGUSER" 0.03 2>"$work/err"; then
    fail "a second generation into the same database was not refused"
fi
grep -q "already holds a generated plant" "$work/err" || fail "unexpected refusal: $(cat "$work/err")"
[ "$(sql "select count(*) from accounts_dep.smena")" = "$before" ] || fail "the refused run wrote rows"

# One counter off by a piece must be found.
sql "update mnf_proc_tech.tp_operation set done = done + 1 where id = (select max(id) from
     mnf_proc_tech.tp_operation)"
if PGDATABASE=$DB "$STRESS" --check-only >"$work/out" 2>&1; then
    fail "a broken counter went unnoticed"
fi
grep -q "operation_counter_differs_from_records" "$work/out" || fail "$(cat "$work/out")"
echo "generated plant passes"
