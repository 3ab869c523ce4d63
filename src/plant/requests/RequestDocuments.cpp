#include "RequestDocuments.h"

#include <db/FirstRow.h>

namespace requests {

bool deleteRequest(db::Connection& connection, qint64 requestId)
{
    db::Transaction tx(connection);
    // A new line checks its request under a key-share lock, so none can join from here on.
    if (!db::FirstRow(connection, "select id from mnf_app.app_doc where id = ? for update",
                      {requestId})
             .found())
        return false;
    // A workstation taking a line into work holds it until it commits; the lock waits for
    // that, and the count after it sees the line's new state.
    db::execute(connection, "select id from mnf_app.app_spec where id_app_doc = ? for update",
                {requestId});
    const db::FirstRow started(connection,
                               "select count(*) as n from mnf_app.app_spec as2 where "
                               "as2.id_app_doc = ? and (as2.state<>0 or exists(select 1 from "
                               "mnf_app.app_doc ad where ad.id_app_spec=as2.id))",
                               {requestId});
    if (started.id("n") > 0)
        throw Refusal(kRequestInWork);
    // The database takes the lines with it.
    db::execute(connection, "delete from mnf_app.app_doc where id = ?", {requestId});
    tx.commit();
    return true;
}

bool deleteRequestLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    const db::FirstRow line(connection,
                            "select state from mnf_app.app_spec where id = ? for update", {lineId});
    if (!line.found())
        return false;
    // Read after the lock: a blanks request made by the workstation that held it is seen.
    if (line.id("state") != 0
        || db::FirstRow(connection, "select id from mnf_app.app_doc where id_app_spec = ?",
                        {lineId})
               .found())
        throw Refusal(kLineInWork);
    db::execute(connection, "delete from mnf_app.app_spec where id = ?", {lineId});
    tx.commit();
    return true;
}

}  // namespace requests
