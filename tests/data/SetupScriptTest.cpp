// scripts/create-database against the test cluster: fresh databases, a second run,
// the demo plant. Each test makes databases of its own names and drops them.

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <db/Connection.h>
#include <db/Query.h>

namespace {

class SetupScriptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QString& db : made_)
            testdb::adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(db));
    }

    // A database name no other test run uses.
    QString newName()
    {
        static int counter = 0;
        const QString name = QStringLiteral("kirno_setup_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(++counter);
        made_ << name;
        return name;
    }

    // First column of the first row, on a connection to that database as the superuser.
    static QString scalarIn(const QString& database, const QString& sql)
    {
        db::Connection connection;
        connection.setConnectionString(testdb::connectionString(database));
        connection.Open();
        db::Query query(&connection);
        query.setSQL(sql);
        query.Open();
        const QString value =
            query.IsEmpty() ? QString() : query.rows().column(0).display(query.rowAt(0));
        query.Close();
        connection.Close();
        return value;
    }

    // Everything a second run could have touched: objects, rows of the tables the
    // scripts fill, the database's own settings.
    static QString fingerprint(const QString& database)
    {
        return scalarIn(
            database,
            "SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
            "        WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema')"
            " || '/' || (SELECT count(*) FROM pg_proc p JOIN pg_namespace n"
            "        ON n.oid = p.pronamespace"
            "        WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema')"
            " || '/' || (SELECT string_agg(d || '-' || t || '-' || delim, ',') FROM ver)"
            " || '/' || (SELECT count(*) FROM adm_user.users)"
            " || '/' || (SELECT count(*) FROM cmn_contractor.person)"
            " || '/' || (SELECT count(*) FROM cmn_inventory_items.inventory_items)"
            " || '/' || (SELECT count(*) FROM cmn_department.department)"
            " || '/' || (SELECT count(*) FROM stk_stocks.stock)"
            " || '/' || (SELECT coalesce(string_agg(array_to_string(s.setconfig, ' '), ' '), '')"
            "        FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase"
            "        WHERE d.datname = current_database())");
    }

private:
    QStringList made_;
};

TEST_F(SetupScriptTest, LoadsOnFreshDatabasesAndASecondRunChangesNothing)
{
    const QString first = newName();
    QString output;
    ASSERT_EQ(testdb::runCreateDatabase(first, false, &output), 0) << output.toStdString();
    // A login connecting later reads dd.mm.yyyy day first.
    EXPECT_EQ(scalarIn(first, "SELECT to_char('03.02.2024'::date, 'YYYY-MM-DD')"), "2024-02-03");
    // Its lists are not compiled by the server's JIT, which cost them more than it saved.
    EXPECT_EQ(scalarIn(first, "SELECT current_setting('jit')"), "off");

    // The logins exist by now; the scripts must still load onto another new database.
    const QString second = newName();
    ASSERT_EQ(testdb::runCreateDatabase(second, false, &output), 0) << output.toStdString();
    EXPECT_EQ(fingerprint(second), fingerprint(first));

    const QString before = fingerprint(first);
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "with --demo" : "without --demo");
        EXPECT_EQ(testdb::runCreateDatabase(first, demo, &output), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("already set up")) << output.toStdString();
        EXPECT_EQ(fingerprint(first), before);
    }
}

TEST_F(SetupScriptTest, AMistypedOptionIsRefusedBeforeAnythingIsCreated)
{
    const QString name = newName();
    QProcess process;
    process.start(QStringLiteral(KIRNO_SOURCE_DIR "/scripts/create-database"),
                  {testdb::host(), testdb::port(), name, testdb::user(), "--demoo"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_EQ(
        testdb::adminScalar(
            QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(name)),
        "0");
}

TEST_F(SetupScriptTest, DemoPlantLoadsWithEverythingARequestNeeds)
{
    const QString db = newName();
    QString output;
    ASSERT_EQ(testdb::runCreateDatabase(db, true, &output), 0) << output.toStdString();

    // The staff list as the client reads it: only complete employees show.
    EXPECT_EQ(scalarIn(db,
                       "SELECT count(*) FROM hrms_staffpos.staffpos staff,"
                       " cmn_contractor.person person, cmn_department.department dep,"
                       " adm_role.roles roles where person.b_employee = true and"
                       " staff.id=person.id_staffpos and dep.id=person.id_department and"
                       " roles.id = person.id_role"),
              "12");
    EXPECT_EQ(scalarIn(db,
                       "SELECT string_agg(DISTINCT \"type\"::text, ',' ORDER BY \"type\"::text)"
                       " FROM cmn_department.department WHERE id <> 0"),
              "-1,0,1,2");
    // Every product has a process with priced operations, and painting is one of them.
    EXPECT_EQ(scalarIn(db,
                       "SELECT count(*) FROM cmn_inventory_items.inventory_items ii"
                       " WHERE ii.id_type = 1 AND NOT EXISTS (SELECT 1"
                       " FROM mnf_proc_tech.proc_tech pt JOIN mnf_operation.operation o"
                       " ON o.id_proc_tech = pt.id"
                       " WHERE pt.id_inventory_items = ii.id AND o.price > 0)"),
              "0");
    EXPECT_NE(scalarIn(db,
                       "SELECT count(*) FROM mnf_operation.operation o"
                       " JOIN mnf_operation.operation_type t ON t.id = o.id_type"
                       " WHERE t.s_caption = 'ПОКРАСКА'"),
              "0");
    EXPECT_NE(scalarIn(db,
                       "SELECT count(*) FROM cmn_inventory_items.inventory_items"
                       " WHERE id_type = 3 AND id_nom = 7 AND marka LIKE 'RAL %'"),
              "0");
    // The first request's lines find their material and paint in stock; among the lines
    // waiting to be taken into work, some do and some do not.
    EXPECT_EQ(scalarIn(db,
                       "SELECT bool_and(stk_gds >= gds_need AND stk_ral >= ral_need"
                       " AND gds_need > 0)::int FROM mnf_app.v_app_spec55"
                       " WHERE id_app_doc = (SELECT min(id) FROM mnf_app.app_doc)"),
              "1");
    EXPECT_EQ(scalarIn(db,
                       "SELECT count(DISTINCT stk_gds >= gds_need AND stk_ral >= ral_need)"
                       " FROM mnf_app.v_app_spec55 WHERE state = 0"),
              "2");
    // Lines at every step up to done; an item kept in two warehouses.
    EXPECT_EQ(scalarIn(db, "SELECT string_agg(DISTINCT state::text, ',') FROM mnf_app.app_spec"),
              "0,1,2,3");
    EXPECT_NE(scalarIn(db,
                       "SELECT count(*) FROM (SELECT id_ii FROM stk_stocks.stock"
                       " GROUP BY id_ii HAVING count(DISTINCT id_stock) > 1) t"),
              "0");
    // No stock row holds back more than it has.
    EXPECT_EQ(scalarIn(db, "SELECT count(*) FROM stk_stocks.stock WHERE reserve > count"), "0");
    // Opening stock went through the movement log.
    EXPECT_EQ(scalarIn(db,
                       "SELECT count(*) FROM stk_stocks.stock s WHERE NOT EXISTS (SELECT 1"
                       " FROM stk_stocks.stk_move m WHERE m.id_stock = s.id_stock"
                       " AND m.id_ii = s.id_ii AND m.cnt > 0)"),
              "0");
}

}  // namespace
