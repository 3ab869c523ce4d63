#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Where the client connects, as its command line names it: a server and a database, or a
// data source. The start-up connection and the sign-in both follow it, so the sign-in looks
// the login up in the database it is about to sign in to.
struct ConnectionChoice {
    QString server;
    QString database;
    QString dataSource;

    // Server and database both given; otherwise the data source, even an empty one.
    bool serverMode() const { return !server.isEmpty() && !database.isEmpty(); }
    QString connectionString(const QString& login, const QString& password) const;
    QString menuCaption() const;     // the main window's caption after the sign-in
    QString failureMessage() const;  // the sign-in's box when the connection fails
};

// Two or more parameters: server and database; one: a data source; none: kirno_erp_dev. The
// server may be a list "HOST[:PORT],HOST[:PORT]": the client works with whichever accepts
// writes.
ConnectionChoice chooseConnection(const QStringList& commandLine);

inline const QString kDefaultDataSource = QStringLiteral("kirno_erp_dev");

// Said at start-up when no parameter was given and the default data source is not
// registered on this workstation: what is missing and how to name a server instead.
QString missingDataSourceMessage(const QString& driverMessage);

}  // namespace app
