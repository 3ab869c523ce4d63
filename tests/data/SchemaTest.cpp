// The plant database as the client expects it: defaults, cascades, reference rows,
// views, server routines, the movement log and the grants of the logins.

#include "DbFixture.h"

#include <db/Command.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// A request for one product made from one material, painted, ready to be reserved; its
// process has one operation.
// Ids of the rows it makes are read back by name in the tests.
const char* kRequestFixture = R"SQL(
    INSERT INTO cmn_department.department(s_caption, "type", s_type) VALUES
        ('Склад сырья А', 2, 'Склад сырья'), ('Склад сырья Б', 2, 'Склад сырья');
    INSERT INTO cmn_inventory_items.inventory_items(marka, id_type, id_msm, massa, ral_cons, ral)
    VALUES ('Лист', 0, 4, 0, 0, false), ('Кронштейн', 1, 4, 2.5, 0.1, true),
           ('RAL 9005', 3, 4, 0, 0, false);
    INSERT INTO mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds)
    SELECT 'ТП', p.id, m.id FROM cmn_inventory_items.inventory_items p,
           cmn_inventory_items.inventory_items m
     WHERE p.marka = 'Кронштейн' AND m.marka = 'Лист';
    INSERT INTO mnf_operation.operation(id_proc_tech, id_type, id_state, price,
                                        id_inventory_items, orderby)
    SELECT pt.id, ot.id, 0, 5, pt.id_inventory_items, 1
      FROM mnf_proc_tech.proc_tech pt, mnf_operation.operation_type ot
     WHERE ot.s_caption = 'ПОКРАСКА';
    INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption)
        VALUES ('Заказчик', 'ООО Заказчик');
    INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
    SELECT (SELECT id FROM cmn_contractor.jur_person), 1, '03.02.2024', '10.02.2024';
)SQL";

// Builds a scalar subquery for the id of the item with this marka, to splice into SQL text. The
// marka is pasted between quotes as is, so it must hold no single quote. Being a scalar subquery,
// it fails when run if two items share the marka, and yields null if none has it.
QString itemId(const QString& marka)
{
    return QStringLiteral("(SELECT id FROM cmn_inventory_items.inventory_items WHERE marka = '%1')")
        .arg(marka);
}

// Same as itemId, for a department found by its caption; the caption must hold no single quote and
// must be unique.
QString departmentId(const QString& caption)
{
    return QStringLiteral("(SELECT id FROM cmn_department.department WHERE s_caption = '%1')")
        .arg(caption);
}

// Adds nothing to DbTest. Tests that need the request rows load kRequestFixture themselves, and
// the others see only the reference rows.
class SchemaTest : public DbTest {};

// ------------------------------------------------------------------ defaults

struct DefaultCase {
    // Shown by SCOPED_TRACE, so a failing check names its case.
    const char* name;
    // Gives only the columns a client would, so every flag, state and counter left out takes its
    // default. It may hold several statements when a header row must exist first.
    const char* insert;
    const char* check;  // 1 when the row took the expected defaults
};

// The cases share one database and run in order. A check that reads a whole table (spec_in, stock,
// spec_out, app_spec) therefore relies on that table holding only the row its own case made. The
// request case orders by id descending because the fixture already made one request. d_date newer
// than an hour ago shows that it defaults to the time of the insert.
TEST_F(SchemaTest, RowsInsertedWithoutFlagsAndCountersTakeTheirDefaults)
{
    // Loaded first so that the request, the items and the counterparty the cases point at exist.
    exec(kRequestFixture);
    // Each case's check folds all of its expectations into one boolean cast to int. A default that
    // differs therefore turns the whole case to 0 and fails under its name. The purchase case
    // joins the request to its line, so one row is checked on both sides.
    const DefaultCase cases[] = {
        {"request line: state 0, not accepted, nothing done",
         "INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price, cost_price)"
         " VALUES (2, 5, (SELECT max(id) FROM mnf_app.app_doc), 0, 1, 10, 0)",
         "SELECT (state = 0 AND NOT accept AND done = 0 AND shipped = 0 AND accept_stock = 0"
         " AND master_id = 0)::int FROM mnf_app.app_spec"},
        {"receipt line: not accepted, no purchase line",
         "INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)"
         " VALUES ('03.02.2024', '1', 1, 1);"
         "INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price)"
         " VALUES (1, (SELECT max(id) FROM stk_stocks.stock_in), 4, 3, 2)",
         "SELECT (NOT accept AND id_purchase_spec = 0 AND d_datetime = current_date)::int"
         " FROM stk_stocks.spec_in"},
        {"stock row: nothing reserved, no colour",
         "INSERT INTO stk_stocks.stock(id_stock, id_ii, count, price) VALUES (1, 1, 7, 1)",
         "SELECT (reserve = 0 AND id_ral = 0)::int FROM stk_stocks.stock"},
        {"person: an employee",
         "INSERT INTO cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name)"
         " VALUES ('Иванов Иван Иванович', 'Иванов', 'Иван', 'Иванович')",
         "SELECT b_employee::int FROM cmn_contractor.person WHERE s_second_name = 'Иванов'"},
        {"request: a customer request, entered now",
         "INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)"
         " VALUES (1, 1, '01.03.2024', '02.03.2024')",
         "SELECT (id_app_doc = 0 AND id_app_spec = 0 AND d_date > now() - interval '1 hour')::int"
         " FROM mnf_app.app_doc ORDER BY id DESC LIMIT 1"},
        {"material issue line: no warehouse, no document, not issued",
         "INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, d_datetime, accept,"
         " id_app_doc, id_app_spec) VALUES (1, 0, 2.5, 3, now()::t_datetime, false, 1, 1)",
         "SELECT (id_stock = 0 AND so_state = 0)::int FROM stk_stocks.spec_out"},
        {"purchase request made by planning: no supplier yet",
         "INSERT INTO stk_purchase.purchase_doc(id_person, d_in, id_app_doc, id_app_spec)"
         " VALUES (1, '03.02.2024', 1, 1);"
         "INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, cnt_need)"
         " VALUES (1, 4, (SELECT max(id) FROM stk_purchase.purchase_doc), 4)",
         "SELECT (d.id_jur_person = 0 AND s.state = 0 AND NOT s.accept)::int"
         " FROM stk_purchase.purchase_doc d JOIN stk_purchase.purchase_spec s"
         " ON s.id_purchase_doc = d.id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the insert; a statement that fails throws and fails the test here instead of in the
        // check.
        exec(c.insert);
        EXPECT_EQ(number(c.check), 1);
    }
}

// ------------------------------------------------------------------ cascades

struct CascadeCase {
    // Label for SCOPED_TRACE.
    const char* name;
    // Makes the lines, and the header when the fixture has none. The process case adds two
    // operations to the fixture's one, so three rows go with the process. The request case adds
    // three lines for each request.
    const char* makeHeaderWithLines;
    // Deletes every row of the header table, the fixture's rows included, not only the one just
    // made.
    const char* deleteHeader;
    // Counts all rows of the line table, whichever header they belong to.
    const char* countLines;
};

// Each delete also empties its line table, so a later case starts with no lines left by an earlier
// one. The request case deletes the fixture's request, which no later case uses.
TEST_F(SchemaTest, DeletingAHeaderDeletesItsLines)
{
    exec(kRequestFixture);
    const CascadeCase cases[] = {
        {"process and its operations",
         "INSERT INTO mnf_operation.operation(id_type, id_state, price, id_inventory_items,"
         " id_proc_tech, orderby) SELECT (SELECT id FROM mnf_operation.operation_type"
         " WHERE s_caption = 'ПОКРАСКА'), 0, 5, 2, pt.id, n"
         " FROM mnf_proc_tech.proc_tech pt, generate_series(1, 2) n",
         "DELETE FROM mnf_proc_tech.proc_tech", "SELECT count(*) FROM mnf_operation.operation"},
        {"receipt order and its lines",
         "INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)"
         " VALUES ('03.02.2024', '7', 1, 1);"
         "INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price)"
         " SELECT 1, max(id), 4, 1, 1 FROM stk_stocks.stock_in, generate_series(1, 2) GROUP BY 1",
         "DELETE FROM stk_stocks.stock_in", "SELECT count(*) FROM stk_stocks.spec_in"},
        {"request and its lines",
         "INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc) SELECT 2, 1, id"
         " FROM mnf_app.app_doc, generate_series(1, 3)",
         "DELETE FROM mnf_app.app_doc", "SELECT count(*) FROM mnf_app.app_spec"},
        {"purchase request and its lines",
         "INSERT INTO stk_purchase.purchase_doc(id_jur_person, id_person, d_in)"
         " VALUES (1, 1, '03.02.2024');"
         "INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, gds_price, cnt_need)"
         " SELECT 1, 2, id, 3, 2 FROM stk_purchase.purchase_doc, generate_series(1, 2)",
         "DELETE FROM stk_purchase.purchase_doc",
         "SELECT count(*) FROM stk_purchase.purchase_spec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.makeHeaderWithLines);
        // A case whose insert made no lines would pass the zero check below trivially, so the
        // count must be positive first. ASSERT stops the whole test on failure.
        ASSERT_GT(number(c.countLines), 0);
        exec(c.deleteHeader);
        // Zero lines left shows the delete of the header reached them instead of failing or
        // leaving them behind.
        EXPECT_EQ(number(c.countLines), 0);
    }
}

// Working rows that name an item, a process or an operation keep it; "no item" and "no
// colour" are the placeholder item.
TEST_F(SchemaTest, CatalogueRowsInUseCannotBeDeleted)
{
    // Supplies the items, the process, its operation and the request that the working rows below
    // name.
    exec(kRequestFixture);
    // One working row that names a catalogue row, paired with the delete of that catalogue row,
    // which must then fail.
    struct Use {
        const char* name;
        // Inserts the working row. It holds two statements when a header (receipt or purchase
        // request) must exist first.
        QString naming;
        QString deleting;
    };
    // Kept as subqueries, not ids, so each is resolved when the statement it is spliced into runs.
    const QString sheet = itemId("Лист");
    const QString bracket = itemId("Кронштейн");
    const QString paint = itemId("RAL 9005");
    // The fixture's request; max(id) picks the newest if more exist.
    const QString request = "(SELECT max(id) FROM mnf_app.app_doc)";
    // The fixture's only operation at this point.
    const QString operation = "(SELECT min(id) FROM mnf_operation.operation)";
    const QString deleteSheet =
        "DELETE FROM cmn_inventory_items.inventory_items WHERE marka = 'Лист'";
    const QString deletePaint =
        "DELETE FROM cmn_inventory_items.inventory_items WHERE marka = 'RAL 9005'";
    // Deletes every process. Since a process's operations go with it, a work record on its
    // operation holds the process too.
    const QString deleteProcess = "DELETE FROM mnf_proc_tech.proc_tech";
    // In the material case the paint item is named through id_gds, so the delete of the paint must
    // fail even though id_ral is left out. The process-copy case adds one tp_operation row for
    // each process, naming operation 0.
    const Use uses[] = {
        {"stock row",
         "INSERT INTO stk_stocks.stock(id_stock, id_ii, count) VALUES (1, " + sheet + ", 5)",
         deleteSheet},
        {"colour of a stock row",
         "INSERT INTO stk_stocks.stock(id_stock, id_ii, id_ral, count)"
         " VALUES (1, "
             + bracket + ", " + paint + ", 5)",
         deletePaint},
        {"request line",
         "INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt) VALUES (" + request + ", " + sheet
             + ", 1)",
         deleteSheet},
        {"colour of a request line",
         "INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, id_ral, cnt)"
         " VALUES ("
             + request + ", " + bracket + ", " + paint + ", 1)",
         deletePaint},
        {"material of a request line",
         "INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, id_gds, cnt) VALUES (" + request + ", "
             + bracket + ", " + paint + ", 1)",
         deletePaint},
        {"receipt line",
         "INSERT INTO stk_stocks.stock_in(id_jur_pers, id_department) VALUES (1, 1);"
         "INSERT INTO stk_stocks.spec_in(id_stock_in, id_gds, cnt_gds) SELECT max(id), "
             + sheet + ", 1 FROM stk_stocks.stock_in",
         deleteSheet},
        {"issue line", "INSERT INTO stk_stocks.spec_out(id_gds, cnt_gds) VALUES (" + paint + ", 1)",
         deletePaint},
        {"purchase line",
         "INSERT INTO stk_purchase.purchase_doc(id_person) VALUES (1);"
         "INSERT INTO stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt)"
         " SELECT max(id), "
             + paint + ", 1 FROM stk_purchase.purchase_doc",
         deletePaint},
        {"work record",
         "INSERT INTO accounts_dep.smena(w_id, i_id, kol_vo) VALUES (1, " + paint + ", 1)",
         deletePaint},
        {"work record on an operation",
         "INSERT INTO accounts_dep.smena(w_id, o_id, kol_vo) VALUES"
         " (1, "
             + operation + ", 1)",
         "DELETE FROM mnf_operation.operation"},
        {"work record on a process's operation",
         "INSERT INTO accounts_dep.smena(w_id, o_id, kol_vo) VALUES (1, " + operation + ", 1)",
         deleteProcess},
        {"process copy of a request line",
         "INSERT INTO mnf_proc_tech.tp_operation(tp_id, operation_id, cnt)"
         " SELECT id, 0, 1 FROM mnf_proc_tech.proc_tech",
         deleteProcess},
    };
    // Empties every table any case writes, so the next case starts with nothing naming the
    // catalogues. Otherwise a row from an earlier case could be the one blocking a delete and hide
    // a missing reference. Lines and their headers are listed in one TRUNCATE, which PostgreSQL
    // needs for tables that reference each other.
    const QString working = "TRUNCATE mnf_app.app_spec, stk_stocks.stock, stk_stocks.spec_in,"
                            " stk_stocks.stock_in, stk_stocks.spec_out, stk_purchase.purchase_spec,"
                            " stk_purchase.purchase_doc, accounts_dep.smena,"
                            " mnf_proc_tech.tp_operation";
    // One string of the three catalogue counts, for example '4/1/1' after the fixture (item 0 plus
    // three items, one process, one operation). A single comparison then shows whether any item,
    // process or operation vanished.
    const QString catalogue = "SELECT (SELECT count(*) FROM cmn_inventory_items.inventory_items)"
                              " || '/' || (SELECT count(*) FROM mnf_proc_tech.proc_tech)"
                              " || '/' || (SELECT count(*) FROM mnf_operation.operation)";
    // Taken before any case, so every case is compared with the same starting catalogue.
    const QString before = scalar(catalogue);
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name);
        exec(use.naming);
        // exec throws on a failed statement; the delete must be refused.
        EXPECT_ANY_THROW(exec(use.deleting));
        // Nothing in the catalogue may be gone either, for example through a cascade that ran
        // before the refusal.
        EXPECT_EQ(scalar(catalogue), before);
        exec(working);
    }
    // Rows naming nothing, or the placeholder, hold nothing up.
    exec("INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt) VALUES (" + request + ", " + bracket
         + ", 1)");
    // The request line above and this stock row leave id_ral and id_gds out. Per the test's note
    // they then name the placeholder item, not the paint.
    exec("INSERT INTO stk_stocks.stock(id_stock, id_ii, count) VALUES (1, " + bracket + ", 5)");
    // With no row naming the paint, this delete must go through.
    exec(deletePaint);
    // Proves the delete removed the row instead of silently affecting nothing.
    EXPECT_EQ(number("SELECT count(*) FROM cmn_inventory_items.inventory_items"
                     " WHERE marka = 'RAL 9005'"),
              0);
}

// The references all point from the working data into the catalogues, so clearing the
// working data is not held up by them.
TEST_F(SchemaTest, ClearingTheWorkingDataIsNotHeldUpByReferences)
{
    exec(kRequestFixture);
    const QString sheet = itemId("Лист");
    const QString bracket = itemId("Кронштейн");
    const QString paint = itemId("RAL 9005");
    // One row in each working table that names a catalogue row: a request line with colour and
    // material, its process copy per operation, a work record, a stock row with colour, a receipt
    // with a line, an issue line and a purchase request with a line.
    exec("INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, id_ral, id_gds, cnt) SELECT max(id), "
         + bracket + ", " + paint + ", " + sheet
         + ", 5 FROM mnf_app.app_doc;"
           "INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, cnt)"
           " SELECT (SELECT max(id) FROM mnf_app.app_spec), pt.id, o.id, 5"
           " FROM mnf_proc_tech.proc_tech pt JOIN mnf_operation.operation o"
           " ON o.id_proc_tech = pt.id;"
           "INSERT INTO accounts_dep.smena(w_id, i_id, o_id, kol_vo, id_gds_use)"
           " SELECT 1, "
         + bracket + ", min(id), 1, " + sheet
         + " FROM mnf_operation.operation;"
           "INSERT INTO stk_stocks.stock(id_stock, id_ii, id_ral, count) VALUES (1, "
         + bracket + ", " + paint
         + ", 3);"
           "INSERT INTO stk_stocks.stock_in(id_jur_pers, id_department) VALUES (1, 1);"
           "INSERT INTO stk_stocks.spec_in(id_stock_in, id_gds, cnt_gds) SELECT max(id), "
         + sheet
         + ", 1 FROM stk_stocks.stock_in;"
           "INSERT INTO stk_stocks.spec_out(id_gds, cnt_gds) VALUES ("
         + sheet
         + ", 1);"
           "INSERT INTO stk_purchase.purchase_doc(id_person) VALUES (1);"
           "INSERT INTO stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt) SELECT max(id), "
         + paint + ", 1 FROM stk_purchase.purchase_doc");

    // The clearing runs as the clerk login zulmira, so it also proves that login may run it.
    exec("SET SESSION AUTHORIZATION zulmira");
    // The same statements as in the login test below: truncate_tables on each working schema, the
    // accounts_dep tables one by one, then every item's cost_price set to 0. Of the catalogues,
    // only that column is written.
    exec("SELECT truncate_tables('mnf_app');\n"
         "truncate table mnf_proc_tech.tp_operation;truncate table accounts_dep.smena;"
         "truncate table accounts_dep.h_tabel;truncate table accounts_dep.person_temp;"
         "truncate table accounts_dep.smena_use;SELECT truncate_tables('stk_stocks');"
         "SELECT truncate_tables('stk_purchase');"
         "update cmn_inventory_items.inventory_items set cost_price =0;");
    // Back to the session's own login before the checks.
    exec("RESET SESSION AUTHORIZATION");

    // The seven counts are added up in SQL and compared as text, so any leftover row anywhere
    // fails the one check.
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM mnf_app.app_spec) + (SELECT count(*) FROM"
                     " mnf_proc_tech.tp_operation) + (SELECT count(*) FROM accounts_dep.smena)"
                     " + (SELECT count(*) FROM stk_stocks.stock) + (SELECT count(*) FROM"
                     " stk_stocks.spec_in) + (SELECT count(*) FROM stk_stocks.spec_out)"
                     " + (SELECT count(*) FROM stk_purchase.purchase_spec)"),
              "0");
    // The fixture's one operation is still there.
    EXPECT_EQ(number("SELECT count(*) FROM mnf_operation.operation"), 1);
    // Four items: the placeholder item 0 and the fixture's three.
    EXPECT_EQ(number("SELECT count(*) FROM cmn_inventory_items.inventory_items"), 4);
}

// ----------------------------------------------------------- reference rows

TEST_F(SchemaTest, DatesTypedDayFirstAreReadDayFirst)
{
    // '03.02.2024' is read as 3 February, not 2 March. The fixture and the tests type their dates
    // this way.
    EXPECT_EQ(scalar("SELECT to_char('03.02.2024'::date, 'YYYY-MM-DD')"), "2024-02-03");
}

// Uses no fixture, so it sees the database as it is created.
TEST_F(SchemaTest, ReferenceRowsAreThereAndNewRowsGetIdsPastThem)
{
    // Item 0 is the placeholder that working rows point at when they name no item.
    EXPECT_EQ(number("SELECT count(*) FROM cmn_inventory_items.inventory_items WHERE id = 0"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM cmn_department.department WHERE id = 0"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM cmn_department.v_department WHERE id = 0"), 1);
    // Unit 4 is the one the fixture gives its items as id_msm.
    EXPECT_EQ(number("SELECT count(*) FROM cmn_msm.msm WHERE id = 4"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM cmn_inventory_items.nomenclature WHERE id = 7"), 1);
    // The fixture's operation uses state 0.
    EXPECT_EQ(number("SELECT count(*) FROM mnf_operation.operation_state WHERE id IN (0, 1)"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM mnf_operation.operation_type"
                     " WHERE s_caption = 'ПОКРАСКА'"),
              1);
    // The decimal separator row; the login test below shows that no login may change it.
    EXPECT_EQ(scalar("SELECT delim FROM ver"), ".");
    EXPECT_EQ(number("SELECT count(*) FROM ver WHERE d = 0 AND t = 0"), 1);

    // The client never gives an id; fixed ids must not come back from the sequences.
    const QStringList inserts = {
        "INSERT INTO cmn_msm.msm(s_caption, s_identification) VALUES ('м', 'м') RETURNING id",
        "INSERT INTO cmn_inventory_items.nomenclature(s_caption, id_department)"
        " VALUES ('Вид', 0) RETURNING id",
        "INSERT INTO cmn_inventory_items.inventory_items(marka) VALUES ('X') RETURNING id",
        "INSERT INTO cmn_department.department(s_caption) VALUES ('Цех') RETURNING id",
        "INSERT INTO mnf_operation.operation_state(s_caption) VALUES ('?') RETURNING id",
    };
    // The highest fixed id of each table, in the order of the inserts above: unit 4, nomenclature
    // 7, item 0, department 0, operation state 1. Each new id must be above it; for example, a new
    // unit must get more than 4.
    const long long fixed[] = {4, 7, 0, 0, 1};
    for (int i = 0; i < inserts.size(); ++i) {
        SCOPED_TRACE(inserts[i].toStdString());
        // number reads the id that RETURNING gives back.
        EXPECT_GT(number(inserts[i]), fixed[i]);
    }

    // The process window reads this sequence right after its insert.
    exec("INSERT INTO mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds)"
         " VALUES ('ТП', 0, 0)");
    // pg_sequence_last_value gives the last value the sequence handed out. It equals the newest id
    // only if proc_tech takes its ids from proc_tech_id_seq.
    EXPECT_EQ(number("SELECT pg_sequence_last_value('mnf_proc_tech.proc_tech_id_seq')"),
              number("SELECT max(id) FROM mnf_proc_tech.proc_tech"));
}

// --------------------------------------------------------------------- views

TEST_F(SchemaTest, ViewsHaveTheColumnsTheClientReads)
{
    // The columns the client reads from one view.
    struct ViewColumns {
        const char* view;
        QStringList columns;
    };
    // v_app_spec feeds the current-production grouping; v_app_spec55 feeds the request-line
    // windows.
    const ViewColumns views[] = {
        {"v_department", {"id", "s_caption"}},
        {"v_app_spec",
         {"sum_all", "state", "cnt_done", "done", "id_ii", "ii_s_caption", "msm_s_caption",
          "gds_s_caption", "ral_s_caption", "gds_need", "stk_gds", "id_ral"}},
        {"v_app_spec55",
         {"id",           "id_ii",     "id_app_doc",   "ad_id_app_doc", "done",
          "cnt_done",     "accept",    "accept_stock", "id_gds",        "id_type_gds",
          "gds_need",     "stk_gds",   "massa_gds",    "id_ral",        "ral_need",
          "stk_ral",      "d_mnf",     "d_out",        "id_person",     "id_jur_person",
          "yesno",        "yesno_stk", "ii_s_caption", "msm_s_caption", "ral_s_caption",
          "gds_s_caption"}},
    };
    for (const auto& v : views) {
        for (const QString& column : v.columns) {
            SCOPED_TRACE(QStringLiteral("%1.%2").arg(v.view, column).toStdString());
            // information_schema.columns is matched by view name alone, across all schemas, so
            // each view and column pair must appear exactly once.
            EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM information_schema.columns"
                                            " WHERE table_name = '%1' AND column_name = '%2'")
                                 .arg(v.view, column)),
                      1);
        }
    }
}

TEST_F(SchemaTest, RequestLineViewComputesNeedsAndFreeStock)
{
    exec(kRequestFixture);
    // Two lines of Кронштейн made from Лист: 10 pieces painted RAL 9005 at price 100, and 4 pieces
    // with no colour (id_ral 0).
    exec("INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price) VALUES"
         " ("
         + itemId("Кронштейн") + ", 10, (SELECT max(id) FROM mnf_app.app_doc), "
         + itemId("RAL 9005") + ", " + itemId("Лист")
         + ", 100),"
           " ("
         + itemId("Кронштейн") + ", 4, (SELECT max(id) FROM mnf_app.app_doc), 0, " + itemId("Лист")
         + ", 100)");
    // Material in two warehouses, partly reserved; no paint at all.
    exec("INSERT INTO stk_stocks.stock(id_stock, id_ii, count) VALUES"
         " ("
         + departmentId("Склад сырья А") + ", " + itemId("Лист")
         + ", 30),"
           " ("
         + departmentId("Склад сырья Б") + ", " + itemId("Лист") + ", 12)");
    // Warehouse A's row of Лист gets 5 reserved, so the free stock below is 30 + 12 - 5 = 37.
    reserveElsewhere("id_stock = " + departmentId("Склад сырья А"), "5");

    // The painted line is the one with count 10.
    const QString painted = "FROM mnf_app.v_app_spec55 WHERE cnt = 10";
    EXPECT_EQ(number("SELECT count(*) FROM mnf_app.v_app_spec55"), 2);
    // gds_need 25 is 10 pieces times Кронштейн's massa 2.5. stk_gds 37 is the free stock over both
    // warehouses. ral_need 1 is 10 pieces times ral_cons 0.1. stk_ral 0 because no paint is
    // stocked.
    EXPECT_EQ(number("SELECT (gds_need = 25 AND massa_gds = 25 AND stk_gds = 37"
                     " AND ral_need = 1 AND stk_ral = 0 AND cnt_done = 10)::int "
                     + painted),
              1);
    // The caption columns show the item, material, colour and unit names; unit 4 shows as 'шт'.
    EXPECT_EQ(scalar("SELECT ii_s_caption || '/' || gds_s_caption || '/' || ral_s_caption || '/'"
                     " || msm_s_caption || '/' || yesno || '/' || yesno_stk "
                     + painted),
              "Кронштейн/Лист/RAL 9005/шт/Нет/Нет");
    EXPECT_EQ(number("SELECT (ad_id_app_doc IS NULL)::int " + painted), 1);  // a customer request
    // 0 is the id_type the fixture gives Лист.
    EXPECT_EQ(number("SELECT id_type_gds " + painted), 0);
    // A line without a colour needs no paint.
    EXPECT_EQ(number("SELECT (ral_need = 0)::int FROM mnf_app.v_app_spec55 WHERE cnt = 4"), 1);
    // The whole list's view and the view of a few lines: the same rows.
    EXPECT_EQ(number("SELECT (stk_gds = 37 AND stk_ral = 0)::int FROM mnf_app.v_app_spec"
                     " WHERE cnt = 10"),
              1);
    // EXCEPT ALL in both directions proves the two views hold the same rows with the same
    // multiplicity. It also needs them to have the same number of columns with compatible types.
    EXPECT_EQ(number("SELECT count(*) FROM (SELECT * FROM mnf_app.v_app_spec EXCEPT ALL"
                     " SELECT * FROM mnf_app.v_app_spec55) d"),
              0);
    EXPECT_EQ(number("SELECT count(*) FROM (SELECT * FROM mnf_app.v_app_spec55 EXCEPT ALL"
                     " SELECT * FROM mnf_app.v_app_spec) d"),
              0);

    // The current-production window's grouping over v_app_spec.
    EXPECT_EQ(number("select count(*) from (select sum(sum_all )as sum_all, state,"
                     " sum(cnt_done) as cnt_done, sum(done) as done, id_ii, ii_s_caption,"
                     " msm_s_caption, gds_s_caption, ral_s_caption, sum(gds_need) as gds_need,"
                     " stk_gds, vas.id_ral from mnf_app.v_app_spec vas where cnt_done >0 and"
                     " state=0 group by state, id_ii, ii_s_caption, msm_s_caption, gds_s_caption,"
                     " ral_s_caption, stk_gds, vas.id_ral order by ii_s_caption) g"),
              2);
}

// ------------------------------------------------------------------ routines

TEST_F(SchemaTest, InsAppSpecAddsADrawnUpLineAndReturnsItsId)
{
    // Supplies the items and the request that ins_app_spec is called with.
    exec(kRequestFixture);
    // A cost price of 42 on the item, so the new line can be checked for taking it.
    exec("UPDATE cmn_inventory_items.inventory_items SET cost_price = 42 "
         "WHERE marka = 'Кронштейн'");
    // The arguments in order: item, count 3.5, request, colour, material, price 120.25; the
    // routine returns the new line's id.
    const long long id = number("select mnf_app.ins_app_spec(" + itemId("Кронштейн")
                                + ",3.5,"
                                  "(SELECT max(id) FROM mnf_app.app_doc), "
                                + itemId("RAL 9005") + "," + itemId("Лист") + ", 120.25)");
    // The returned id is the newest line.
    EXPECT_EQ(number("SELECT max(id) FROM mnf_app.app_spec"), id);
    // Besides the values passed in, the new line has state 0, is not accepted, has nothing done
    // and carries the item's cost price 42.
    EXPECT_EQ(
        number(QStringLiteral(
                   "SELECT (state = 0 AND NOT accept AND cnt = 3.5 AND done = 0 AND price = 120.25"
                   " AND cost_price = 42 AND id_app_doc = (SELECT max(id) FROM mnf_app.app_doc)"
                   " AND id_ral = %1 AND id_gds = %2)::int FROM mnf_app.app_spec WHERE id = %3")
                   .arg(itemId("RAL 9005"), itemId("Лист"))
                   .arg(id)),
        1);
    // A split that takes nothing would leave an empty line behind.
    EXPECT_ANY_THROW(exec("select mnf_app.ins_app_spec(2, 0, 1, 0, 1, 0)"));
}

TEST_F(SchemaTest, TruncateTablesEmptiesExactlyItsSchema)
{
    exec(kRequestFixture);
    // One row in each of three schemas, so the test can see which of them
    // truncate_tables('mnf_app') touches.
    exec("INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc) SELECT 2, 1, max(id)"
         " FROM mnf_app.app_doc;"
         "INSERT INTO stk_stocks.stock(id_stock, id_ii, count) VALUES (1, 1, 5);"
         "INSERT INTO stk_purchase.purchase_doc(id_person, d_in) VALUES (1, '03.02.2024');");

    exec("SELECT truncate_tables('mnf_app')");
    // The fixture's request goes too, not only rows added here.
    EXPECT_EQ(number("SELECT count(*) FROM mnf_app.app_doc"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM mnf_app.app_spec"), 0);
    // The other working schemas keep their rows, and so do the catalogues, including the
    // placeholder item 0.
    EXPECT_EQ(number("SELECT count(*) FROM stk_stocks.stock"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM stk_purchase.purchase_doc"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM mnf_proc_tech.proc_tech"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM cmn_inventory_items.inventory_items WHERE id = 0"), 1);

    // A system schema is refused.
    EXPECT_ANY_THROW(exec("SELECT truncate_tables('pg_catalog')"));
    // A schema that does not exist makes the call fail instead of doing nothing.
    EXPECT_ANY_THROW(exec("SELECT truncate_tables('no_such_schema')"));
}

// A process keeps its item's name for the order of the process list. Two workstations at
// once, one renaming the item and one writing a process of it: whichever comes second waits,
// and the process keeps the name that stands.
TEST_F(SchemaTest, AProcessKeepsItsItemsNameWhenBothChangeAtOnce)
{
    // Supplies the process 'ТП' of Кронштейн that writeProcess copies its item from.
    exec(kRequestFixture);
    // Runs on the connection race hands it.
    auto rename = [](db::Connection& c) {
        db::Command(&c).Execute("UPDATE cmn_inventory_items.inventory_items SET marka = "
                                "'Кронштейн КР-2' WHERE marka = 'Кронштейн'");
    };
    // Adds a process of the item that 'ТП' is of, reading the item row by id. The process's
    // ii_marka is not given here, so it comes from the database.
    auto writeProcess = [](db::Connection& c) {
        db::Command(&c).Execute("INSERT INTO mnf_proc_tech.proc_tech(s_caption, "
                                "id_inventory_items) SELECT 'ТП новый', id FROM "
                                "cmn_inventory_items.inventory_items WHERE id = "
                                "(SELECT id_inventory_items FROM mnf_proc_tech.proc_tech "
                                "WHERE s_caption = 'ТП')");
    };
    // Both orders of starting, so the result cannot depend on which statement gets in first.
    for (bool renameFirst : {true, false}) {
        SCOPED_TRACE(renameFirst ? "rename first" : "process first");
        // Each round starts from the fixture's state: the previous round's new process is removed
        // and the item's name is restored.
        exec("DELETE FROM mnf_proc_tech.proc_tech WHERE s_caption = 'ТП новый'");
        exec("UPDATE cmn_inventory_items.inventory_items SET marka = 'Кронштейн' "
             "WHERE marka = 'Кронштейн КР-2'");
        if (renameFirst)
            EXPECT_EQ(race(rename, writeProcess), "");
        else
            EXPECT_EQ(race(writeProcess, rename), "");
        // DISTINCT aggregation gives a single name only if both processes, the fixture's and the
        // new one, hold the item's new name.
        EXPECT_EQ(scalar("SELECT string_agg(DISTINCT ii_marka, ',') FROM mnf_proc_tech.proc_tech")
                      .toStdString(),
                  "Кронштейн КР-2");
        // Two processes: the fixture's and the one this round wrote.
        EXPECT_EQ(number("SELECT count(*) FROM mnf_proc_tech.proc_tech"), 2);
    }
}

// Every change of a row's count is logged with the login that made it, a row moved to another
// warehouse or item as an issue where it was and a receipt where it is now: the log of each
// warehouse and item adds up to what its rows hold.
TEST_F(SchemaTest, EveryChangeOfAStocksCountIsLoggedSoTheLogAddsUpToTheStock)
{
    exec(kRequestFixture);
    // A connection of the storekeeper login sklad. The changes below go through it, so the log
    // must record 'sklad'.
    auto storekeeper = workstation("sklad", "sklad1");
    // No WHERE clause: the fixture makes no stock row, so the table holds the single row the first
    // case inserts.
    const QString row = "UPDATE stk_stocks.stock SET ";
    const struct {
        const char* name;
        QString change;
        // For example, 'Склад сырья А Лист -3.5=6.5' is a change of -3.5 leaving a balance of 6.5.
        const char* logged;  // "warehouse item change=balance", in the order made
    } cases[] = {
        {"a new row: a receipt of its count",
         "INSERT INTO stk_stocks.stock(id_stock, id_ii, count, price) VALUES ("
             + departmentId("Склад сырья А") + ", " + itemId("Лист") + ", 10, 2)",
         "Склад сырья А Лист 10=10"},
        {"its count lowered", row + "count = count - 3.5", "Склад сырья А Лист -3.5=6.5"},
        {"its price and a change of nothing", row + "count = count + 0, price = 3", ""},
        {"moved to another warehouse", row + "id_stock = " + departmentId("Склад сырья Б"),
         "Склад сырья А Лист -6.5=0 Склад сырья Б Лист 6.5=6.5"},
        {"moved to another item", row + "id_ii = " + itemId("RAL 9005"),
         "Склад сырья Б Лист -6.5=0 Склад сырья Б RAL 9005 6.5=6.5"},
        {"moved back with a new count",
         row + "id_stock = " + departmentId("Склад сырья А") + ", count = 8",
         "Склад сырья Б RAL 9005 -6.5=0 Склад сырья А RAL 9005 8=8"},
        {"deleted: an issue of what it held", "DELETE FROM stk_stocks.stock",
         "Склад сырья А RAL 9005 -8=0"},
    };
    // The cases run in order on the same row, each expecting the log that follows from the state
    // the previous ones left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The highest log id before the change; coalesce gives 0 while the log is empty, so the
        // checks below read only rows this change added.
        const long long before = number("SELECT coalesce(max(id), 0) FROM stk_stocks.stk_move");
        db::Command(storekeeper.get()).Execute(c.change);
        // New log rows are rendered as 'warehouse item change=balance' in the order of date and
        // id. trim_scale drops trailing zeros, so 10.000 shows as 10. coalesce makes an empty log
        // read as '', which the price-only case expects.
        EXPECT_EQ(scalar(QStringLiteral(
                             "SELECT coalesce(string_agg(d.s_caption || ' ' || ii.marka || ' ' || "
                             "trim_scale(m.cnt) || '=' || trim_scale(m.all_cnt), ' ' ORDER BY "
                             "m.d_date, m.id), '') FROM stk_stocks.stk_move m JOIN "
                             "cmn_department.department d ON d.id = m.id_stock JOIN "
                             "cmn_inventory_items.inventory_items ii ON ii.id = m.id_ii WHERE "
                             "m.id > %1")
                             .arg(before)),
                  QString::fromUtf8(c.logged));
        // Every new row carries the login that made the change and a time within the last hour.
        EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM stk_stocks.stk_move WHERE id > %1 "
                                        "AND (s_user <> 'sklad' OR d_date < now() - interval "
                                        "'1 hour')")
                             .arg(before)),
                  0);
        // The full join compares each warehouse and item pair present on either side. After the
        // move to warehouse Б, for example, warehouse А's log sums 10 - 3.5 - 6.5 = 0 with no
        // stock row there, which coalesce reads as 0 held.
        EXPECT_EQ(number("SELECT count(*) FROM (SELECT id_stock, id_ii, sum(count) AS held FROM"
                         " stk_stocks.stock GROUP BY 1, 2) s FULL JOIN (SELECT id_stock, id_ii,"
                         " sum(cnt) AS logged FROM stk_stocks.stk_move GROUP BY 1, 2) m"
                         " USING (id_stock, id_ii)"
                         " WHERE coalesce(held, 0) <> coalesce(logged, 0)"),
                  0);
    }
}

// ------------------------------------------------------------- brigade split

struct BrigadeCase {
    // Label for SCOPED_TRACE.
    const char* name;
    // Text, so fractional counts such as 7.5 can be spliced into the SQL.
    const char* kolVo;
    int brak;
    // Text, spliced as a number.
    const char* cena;
    QStringList members;  // surnames listed in person_temp; the worker is Главный
    // The worker plus each distinct other member; duplicates and the worker's own name add none.
    int records;          // work records afterwards
};

TEST_F(SchemaTest, BrigadeDivisionConservesPiecesDefectsAndPay)
{
    exec(kRequestFixture);
    exec("INSERT INTO cmn_contractor.person(s_caption, s_second_name) VALUES"
         " ('Главный', 'Главный'), ('Второй', 'Второй'), ('Третий', 'Третий')");
    // Pay must add up to (pieces - defects) × price; for example, 'remainder goes to the worker'
    // pays (10 - 2) × 1.25 = 10 over three records.
    const BrigadeCase cases[] = {
        {"even split", "9", 3, "2.5", {"Второй", "Третий"}, 3},
        {"remainder goes to the worker", "10", 2, "1.25", {"Второй", "Третий"}, 3},
        {"fewer pieces than people", "2", 1, "7", {"Второй", "Третий"}, 3},
        {"fractional pieces", "7.5", 0, "3.3333", {"Второй"}, 2},
        {"duplicates and the worker himself are not extra members",
         "8",
         0,
         "1",
         {"Второй", "Второй", "Главный"},
         2},
        {"no brigade leaves the record alone", "5", 1, "2", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no work record, no timesheet row and no brigade list, so the
        // counts below are its own.
        exec("TRUNCATE accounts_dep.smena, accounts_dep.h_tabel, accounts_dep.person_temp");
        // The worker Главный's record on 5 February 2024, shift 2, 8 hours; the shift date puts
        // the hours in cell d5 of the February timesheet.
        const long long id = number(
            QStringLiteral(
                "INSERT INTO accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena,"
                " color, time, vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,"
                " id_cons_use) SELECT id, 2, 1, %1, %2, %3, to_date('05.02.2024', 'DD.MM.YYYY'), 2,"
                " 0, 8, now(), 'no', 0, 1, 1, 0, 0, 0 FROM cmn_contractor.person"
                " WHERE s_caption = 'Главный' RETURNING id")
                .arg(c.cena, c.kolVo)
                .arg(c.brak));
        // Members are listed as given, duplicates and the worker himself included.
        for (const QString& member : c.members)
            exec(QStringLiteral("INSERT INTO accounts_dep.person_temp(id_smena, id_person) SELECT"
                                " %1, id FROM cmn_contractor.person WHERE s_caption = '%2'")
                     .arg(id)
                     .arg(member));

        exec(QStringLiteral("select accounts_dep.divide_between_person(%1)").arg(id));

        // The worker's record plus one new record per extra member.
        EXPECT_EQ(number("SELECT count(*) FROM accounts_dep.smena"), c.records);
        // After the split, the pieces, defects and pay summed over all records equal the original
        // record's. Each record's defects lie between 0 and its pieces, each person has one
        // record, and each copy keeps the operation, document line, hours, shift and date.
        EXPECT_EQ(number(QStringLiteral(
                             "SELECT (sum(kol_vo) = %1 AND sum(brak) = %2"
                             " AND sum((kol_vo - brak) * cena) = (%1 - %2) * %3::numeric(15,4)"
                             " AND bool_and(brak <= kol_vo) AND bool_and(brak >= 0)"
                             " AND count(DISTINCT w_id) = count(*)"
                             " AND bool_and(o_id = 1 AND id_doc_item = 1 AND time = 8 AND smena = 2"
                             " AND data = date '2024-02-05'))::int FROM accounts_dep.smena")
                             .arg(c.kolVo)
                             .arg(c.brak)
                             .arg(c.cena)),
                  1);
        // Every member has the shift's hours in their timesheet cell of that day.
        EXPECT_EQ(number("SELECT count(*) FROM accounts_dep.smena s JOIN accounts_dep.h_tabel h"
                         " ON h.w_id = s.w_id AND h.smena = 2 AND h.month = 2 AND h.year = 2024"
                         " AND h.d5 = 8 WHERE s.id <> "
                         + QString::number(id)),
                  c.records - 1);
        // The brigade list is used up by the split.
        EXPECT_EQ(number("SELECT count(*) FROM accounts_dep.person_temp"), 0);

        // A second call finds no brigade and changes nothing.
        exec(QStringLiteral("select accounts_dep.divide_between_person(%1)").arg(id));
        // Still the same number of records.
        EXPECT_EQ(number("SELECT count(*) FROM accounts_dep.smena"), c.records);
    }
}

// Uses no fixture: only the two people and the rows made here.
TEST_F(SchemaTest, BrigadeMemberCellAddsUpTheirRecordsOfTheDay)
{
    exec("INSERT INTO cmn_contractor.person(s_caption) VALUES ('Главный'), ('Второй')");
    // Второй already has 3 hours that day in that shift, in a timesheet row of the month.
    exec("INSERT INTO accounts_dep.smena(w_id, kol_vo, brak, cena, data, smena, time)"
         " SELECT id, 1, 0, 1, date '2024-02-05', 1, 3 FROM cmn_contractor.person"
         " WHERE s_caption = 'Второй';"
         "INSERT INTO accounts_dep.h_tabel(smena, w_id, month, year, d5, d6)"
         " SELECT 1, id, 2, 2024, 3, 11 FROM cmn_contractor.person WHERE s_caption = 'Второй'");
    // Главный's record on the same day and shift: 4 pieces, 5 hours.
    const long long id =
        number("INSERT INTO accounts_dep.smena(w_id, kol_vo, brak, cena, data, smena, time)"
               " SELECT id, 4, 0, 1, date '2024-02-05', 1, 5 FROM cmn_contractor.person"
               " WHERE s_caption = 'Главный' RETURNING id");
    exec(QStringLiteral("INSERT INTO accounts_dep.person_temp(id_smena, id_person) SELECT %1, id"
                        " FROM cmn_contractor.person WHERE s_caption = 'Второй'")
             .arg(id));
    // Splits the record between Главный and Второй.
    exec(QStringLiteral("select accounts_dep.divide_between_person(%1)").arg(id));

    // d5 becomes 8: the 3 hours already there plus the shift's 5. d6 keeps its 11, so only that
    // day's cell is touched.
    EXPECT_EQ(scalar("SELECT d5 || '/' || d6 FROM accounts_dep.h_tabel h"
                     " JOIN cmn_contractor.person p ON p.id = h.w_id WHERE p.s_caption = 'Второй'"),
              "8/11");
    // The existing row was updated instead of a second one being added, and the worker himself got
    // no timesheet row.
    EXPECT_EQ(number("SELECT count(*) FROM accounts_dep.h_tabel"), 1);
}

// -------------------------------------------------------------------- logins

TEST_F(SchemaTest, EveryLoginHasAUserRowAndAPerson)
{
    // Seven logins, each active and joined to a person.
    EXPECT_EQ(number("SELECT count(*) FROM adm_user.users u JOIN cmn_contractor.person p"
                     " ON p.id = u.id_person WHERE u.b_active AND u.s_name IN"
                     " ('sys', 'zulmira', 'kestova', 'brandik', 'econom', 'master', 'sklad')"),
              7);
}

// What a login may do in the database is what its menu lets it do: the office (clerks),
// the economist, the master and the storekeeper write the working data; only the logins
// whose menu opens the catalogues write them; nobody changes the schema, writes the
// movement log, the users or the decimal separator, or reads the logins' passwords.
TEST_F(SchemaTest, EachLoginMayDoWhatItsMenuAllowsAndNothingElse)
{
    // Supplies the request rows; stk_move's check below also counts on the stock row made next.
    exec(kRequestFixture);
    // A stock row, so each login's count + 1 changes something and writes one log row.
    exec("INSERT INTO stk_stocks.stock(id_stock, id_ii, count) VALUES (1, 1, 5)");
    // Statements that every login must be able to run. The no-op updates such as done = done still
    // need the right to write the table. ver takes a write to d here but, in the list of refused
    // statements, not to delim.
    const char* const workingData[] = {
        "INSERT INTO mnf_app.app_doc(id_jur_person, id_person) VALUES (0, 0)",
        "UPDATE stk_stocks.stock SET count = count + 1",
        "INSERT INTO accounts_dep.person_temp(id_smena, id_person) VALUES (0, 0)",
        "UPDATE mnf_proc_tech.tp_operation SET done = done",
        "UPDATE cmn_inventory_items.inventory_items SET cost_price = cost_price",
        "UPDATE ver SET d = d",
    };
    // Catalogue writes; the DELETE with id < 0 removes nothing but still needs the right to
    // delete.
    const char* const catalogues[] = {
        "INSERT INTO cmn_contractor.jur_person(s_caption) VALUES ('Новый')",
        "INSERT INTO hrms_staffpos.staffpos(s_caption) VALUES ('Резчик')",
        "UPDATE cmn_inventory_items.inventory_items SET marka = marka",
        "DELETE FROM mnf_proc_tech.proc_tech WHERE id < 0",
        "UPDATE mnf_operation.operation_type SET s_caption = s_caption",
    };
    // Statements refused to every login. truncate_tables is refused on a catalogue schema even
    // though the same logins may run it on the working schemas.
    const char* const nobody[] = {
        "DROP TABLE mnf_app.app_spec",
        "CREATE TABLE mnf_app.extra(a int)",
        "CREATE TABLE public.extra(a int)",
        "ALTER TABLE cmn_msm.msm ADD COLUMN extra int",
        "CREATE ROLE intruder LOGIN",
        "INSERT INTO stk_stocks.stk_move(cnt, all_cnt) VALUES (1, 1)",
        "UPDATE stk_stocks.stk_move SET cnt = 0",
        "DELETE FROM stk_stocks.stk_move",
        "UPDATE adm_user.users SET b_active = true",
        "UPDATE ver SET delim = ','",
        "INSERT INTO adm_user.users(s_name) VALUES ('intruder')",
        "SELECT rolpassword FROM pg_authid",
        "SELECT passwd FROM pg_shadow",
        "SELECT truncate_tables('cmn_contractor')",
    };
    struct Login {
        const char* name;
        bool catalogues;
    };
    // The four logins without catalogues in their menu, then master and sklad, which have them.
    for (Login login : {Login{"zulmira", false}, Login{"kestova", false}, Login{"brandik", false},
                        Login{"econom", false}, Login{"master", true}, Login{"sklad", true}}) {
        SCOPED_TRACE(login.name);
        // Privilege checks from here on are those of this login; SET SESSION AUTHORIZATION needs
        // the test's own login to be a superuser.
        exec(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(login.name));
        for (const char* sql : workingData) {
            SCOPED_TRACE(sql);
            EXPECT_NO_THROW(exec(sql));
        }
        for (const char* sql : catalogues) {
            SCOPED_TRACE(sql);
            if (login.catalogues)
                EXPECT_NO_THROW(exec(sql));
            else
                EXPECT_ANY_THROW(exec(sql));
        }
        for (const char* sql : nobody) {
            SCOPED_TRACE(sql);
            EXPECT_ANY_THROW(exec(sql));
        }
        // Back to the test's own login before the next one is tried.
        exec("RESET SESSION AUTHORIZATION");
    }
    // Three counterparties: the fixture's and one 'Новый' each from master and sklad.
    EXPECT_EQ(number("SELECT count(*) FROM cmn_contractor.jur_person"), 3);
    // Six log rows of 1: one per login's count + 1; the row's first insert of 5 is not counted.
    EXPECT_EQ(number("SELECT count(*) FROM stk_stocks.stk_move WHERE cnt = 1"), 6);

    // "Очистить базу" is open to every login, a clerk's too.
    exec("SET SESSION AUTHORIZATION zulmira");
    // The same clearing as in the earlier test, here after every login has written working data.
    exec("SELECT truncate_tables('mnf_app');\n"
         "truncate table mnf_proc_tech.tp_operation;truncate table accounts_dep.smena;"
         "truncate table accounts_dep.h_tabel;truncate table accounts_dep.person_temp;"
         "truncate table accounts_dep.smena_use;SELECT truncate_tables('stk_stocks');"
         "SELECT truncate_tables('stk_purchase');"
         "update cmn_inventory_items.inventory_items set cost_price =0;");
    // Back to the test's own login to read the result.
    exec("RESET SESSION AUTHORIZATION");
    // The request table is empty, so the clerk's run went through.
    EXPECT_EQ(number("SELECT count(*) FROM mnf_app.app_doc"), 0);
}

}  // namespace
