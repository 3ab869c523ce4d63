#include "RequestDocuments.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>

namespace requests {

namespace {

long long firstNumber(db::Connection& connection, const QString& sql)
{
    db::Query query(&connection);
    query.setSQL(sql);
    query.Open();
    return query.IsEmpty() ? -1 : query.FieldByName(query.fieldNames().first()).asInteger();
}

void run(db::Connection& connection, const QString& sql)
{
    db::Command command(&connection);
    command.Execute(sql);
}

} // namespace

bool deleteRequest(db::Connection& connection, qint64 requestId)
{
    QString id = QString::number(requestId);
    db::Transaction tx(connection);
    // A new line checks its request under a key-share lock, so none can join from here on.
    if (firstNumber(connection, "select id from mnf_app.app_doc where id=" + id + " for update")
        < 0)
        return false;
    // A workstation taking a line into work holds it until it commits; the lock waits for
    // that, and the count after it sees the line's new state.
    firstNumber(connection,
                "select count(*) from (select id from mnf_app.app_spec where id_app_doc=" + id
                    + " for update) locked");
    long long started = firstNumber(
        connection,
        "select count(*) from mnf_app.app_spec as2 where as2.id_app_doc=" + id
            + " and (as2.state<>0 or exists(select 1 from mnf_app.app_doc ad "
              "where ad.id_app_spec=as2.id))");
    if (started > 0)
        throw Refusal(kRequestInWork);
    // The database takes the lines with it.
    run(connection, "delete from mnf_app.app_doc where id=" + id);
    return true;
}

bool deleteRequestLine(db::Connection& connection, qint64 lineId)
{
    QString id = QString::number(lineId);
    db::Transaction tx(connection);
    long long state = firstNumber(
        connection, "select state from mnf_app.app_spec where id=" + id + " for update");
    if (state < 0)
        return false;
    if (state != 0
        || firstNumber(connection,
                       "select count(*) from mnf_app.app_doc where id_app_spec=" + id)
            > 0)
        throw Refusal(kLineInWork);
    run(connection, "delete from  mnf_app.app_spec where id=" + id);
    return true;
}

} // namespace requests
