/*
 * Implements the request-test helpers. These include SQL that finds or inserts the requests,
 * lines, blanks requests and purchase requests that tests build on, and the menu click that opens
 * the request list. Inserts end with returning id and go through number, so each helper hands back
 * the row it made. Elsewhere runs an action on a connection of its own in a separate thread and
 * keeps any exception until finish.
 */
#include "RequestTestSupport.h"

#include "TestDatabase.h"

#include <app/TForm1.h>
#include <requests/TForm41.h>

#include <data/TDataModule6.h>
#include <db/Query.h>

void RequestTest::SetUp()
{
    DemoAppTest::SetUp();
    DataModule6->decimal_separator = QStringLiteral(".");
}

qint64 RequestTest::itemId(const QString& marka)
{
    return number("select id from cmn_inventory_items.inventory_items where marka='" + marka + "'");
}

qint64 RequestTest::demoRequest()
{
    // A request made for another request stores that request's id in id_app_doc, as
    // addBlanksRequest does. The lowest id with 0 is the demo plant's own request.
    return number("select min(id) from mnf_app.app_doc where id_app_doc=0");
}

qint64 RequestTest::addRequest(const QString& partner, const QString& login, const QString& mnf,
                               const QString& out)
{
    // The cross join yields a row only when both the counterparty caption and the login match.
    return number(QString("insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) "
                          "select jp.id, u.id_person, '%3', '%4' from "
                          "cmn_contractor.jur_person jp, adm_user.users u "
                          "where jp.s_caption='%1' and u.s_name='%2' returning id")
                      .arg(partner, login, mnf, out));
}

qint64 RequestTest::addLine(qint64 request, const QString& marka, int state)
{
    // Every line gets 10 pieces at price 100. id_gds is taken from the item's proc_tech row, so an
    // item without one inserts nothing.
    return number(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_gds, price, "
                          "state) select %1, ii.id, 10, pt.id_gds, 100, %3 from "
                          "cmn_inventory_items.inventory_items ii join mnf_proc_tech.proc_tech "
                          "pt on pt.id_inventory_items=ii.id where ii.marka='%2' returning id")
                      .arg(request)
                      .arg(marka)
                      .arg(state));
}

void RequestTest::addBlanksRequest(qint64 request, qint64 line)
{
    // Copies the customer request's header and records the request and the line it serves.
    exec(QString("insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out, "
                 "id_app_doc, id_app_spec) select id_jur_person, id_person, d_mnf, d_out, id, "
                 "%2 from mnf_app.app_doc where id=%1")
             .arg(request)
             .arg(line));
}

void RequestTest::addPurchaseRequest(qint64 request, qint64 line)
{
    exec(QString("insert into stk_purchase.purchase_doc(id_person, d_in, id_app_doc, "
                 "id_app_spec) values(0, current_date, %1, %2)")
             .arg(request)
             .arg(line));
}

void RequestTest::inRequestList(std::function<void(TForm41&)> script)
{
    modals.expect<TForm41>("Form41", std::move(script));
    Form1->N17Click();
}

Elsewhere::Elsewhere(const QString& database, std::function<void(db::Connection&)> action)
    : thread_([this, database, action] {
          try {
              db::Connection connection;
              connection.setConnectionString(testdb::connectionString(database));
              connection.Open();
              action(connection);
          } catch (...) {
              error_ = std::current_exception();
          }
      })
{}

Elsewhere::~Elsewhere()
{
    // A joinable std::thread must not be destroyed, so the thread is joined here when finish was
    // not called.
    if (!joined_)
        thread_.join();
}

void Elsewhere::finish()
{
    thread_.join();
    joined_ = true;
    if (error_)
        std::rethrow_exception(error_);
}
