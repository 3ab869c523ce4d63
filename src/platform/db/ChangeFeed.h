#pragma once

#include "Connection.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <vector>

class QSocketNotifier;
class QTimer;
typedef struct pg_conn PGconn;

namespace db {

class Query;

// What other workstations change, as the server announces it: triggers send a notice per
// changed table (channel "schema.table", payload "schema.table:ids" or ":many"), and one
// listening session of libpq beside the connection's ODBC session hears them (the ODBC
// driver has no notification interface) from the event loop. Each open list whose SQL reads
// a changed table, its views resolved to their tables, is told (Query::serverChanged).
//
// The listening session opens with every new session of the connection and again a few
// seconds after it was lost; coming back it tells every list, as what changed meanwhile is
// not known. Without it (a server that refuses LISTEN, a database without the notices) the
// lists stay as they were read, as before.
class ChangeFeed : public QObject {
    Q_OBJECT
public:
    explicit ChangeFeed(Connection& connection);
    ~ChangeFeed() override;

    bool listening() const { return listening_; }
    // The server answered but will not listen (no notices in this database, LISTEN
    // refused): the lists stay as they were read.
    bool refused() const { return refused_; }

    // An open list; it leaves when it closes.
    void follow(Query* list);
    void unfollow(Query* list);

    // The tables a statement reads: each name of a table or view in its text, a view
    // standing for the tables it reads. Known once listening; empty before.
    QSet<QString> tablesOf(const QString& sql) const;

signals:
    void listeningChanged(bool listening);
    // Every notice heard, after the lists were told.
    void noticed(const QString& table, const QString& ids);

private:
    void sessionOpened();
    void startConnecting();
    void continueConnecting();
    void watch(bool forWriting);
    bool setUp();
    void readNotices();
    void lose();
    void closeSession();
    void tell(const QString& table, bool everyList = false);

    Connection& connection_;
    Connection::Endpoint endpoint_;
    PGconn* pq_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_;
    QTimer* deadline_;
    bool listening_ = false;
    bool refused_ = false;    // LISTEN or the notices are not to be had here
    bool heardOnce_ = false;  // it listened before: coming back, every list re-reads
    QHash<QString, QSet<QString>> tablesOfRelation_;
    mutable QHash<QString, QSet<QString>> tablesOfText_;
    std::vector<QPointer<Query>> lists_;
};

}  // namespace db
