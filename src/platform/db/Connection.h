#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <vector>

namespace db {

class ChangeFeed;
class Error;

namespace odbc {
class Statement;
}

// A list still reading its rows through a cursor of the connection's read transaction.
class RowStream {
public:
    virtual void readRest() = 0;  // reads all that is left and ends the stream
    virtual void abandon() = 0;   // the session is gone: no statement may be run
protected:
    ~RowStream() = default;
};

// The one database connection of the program. Takes the program's connection strings as
// they are built: the "Provider=MSDASQL.1;...;Data Source=..." form becomes an ODBC
// data-source string, a string starting with "DRIVER=" goes to the driver as it is.
//
// When the server ends the session, the failing statement throws db::Error with
// connectionLost(), and the connection is opened again with the same string: at once, or,
// inside a transaction scope, when the outermost scope has ended (the statements left in
// that scope fail too). A reopening that fails is tried again on the next use. Queries
// already open keep their rows.
class Connection : public QObject {
    Q_OBJECT
public:
    // The driver's connection handle (SQLHDBC); only the db library looks inside.
    using Handle = void*;

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    QString ConnectionString() const { return connectionString_; }
    void setConnectionString(const QString& text) { connectionString_ = text; }

    void Open();
    void Close();
    // False also while a lost session could not be replaced yet.
    bool Connected() const { return dbc_ != nullptr; }

    // Connected handle; throws db::Error when closed.
    Handle handle();

    bool inTransaction() const { return transactionDepth_ > 0; }

    // Lists read in slices keep one read-only transaction open while any of them reads;
    // inside an action's transaction a list reads whole.
    bool canStream() const { return Connected() && transactionDepth_ == 0; }
    void streamStarted(RowStream* stream);
    void streamEnded(RowStream* stream);
    // Any other statement first lets the lists read all (see odbc::Statement).
    void finishStreams();

    // Actions are recorded by an id the client makes, in `table` (a uuid column id, unique),
    // inside their own transaction: when the session dies at the commit, the new session
    // looks the id up and the commit tells the truth, saved or not. Off when empty.
    void recordActionsIn(const QString& table) { actionTable_ = table; }
    // The id of the last action this connection saved; null when none was recorded.
    QUuid lastSavedAction() const { return lastSavedAction_; }

    // How long a statement waits for another workstation's lock, and how long an action may
    // sit idle in its transaction before the server ends it; set on every new session, with
    // the server's keepalives. Without, the session keeps the server's settings.
    struct Limits {
        int lockWaitMs = 5000;
        int idleInActionMs = 120000;
    };
    void setLimits(const Limits& limits) { limits_ = limits; }

    // Which of several servers a session wants: the one that accepts writes (the plant's
    // actions), or a standby while there is one (the long reads of reports). With one server
    // both are that server.
    enum class Target { Primary, StandbyFirst };
    void setTarget(Target target) { target_ = target; }
    // The connection string names several servers (libpq's host list, here or in the data
    // source).
    bool namesServerList() const;

    static QString toOdbcString(const QString& connectionString, Target target = Target::Primary);

    // Where the session is, for a second session beside it (the change feed's): the server,
    // port and database as the driver resolved them (a data source's from its entry), the
    // login and password as the connection string gives them. Empty while closed.
    struct Endpoint {
        QString host;
        QString port;
        QString database;
        QString login;
        QString password;
        QString sslMode;
        QString libpqOptions;  // libpq's own (pqopt): a list of servers, the session wanted
    };
    Endpoint endpoint() const;

    // Lists follow what other workstations change (ChangeFeed); off until switched on.
    void followChanges();
    ChangeFeed* changes() const { return changes_; }

    // A value for an ODBC connection string, in braces where it holds separators.
    static QString odbcValue(const QString& value);
    // A value for the "Provider=...;Password=..." form, in quotes where it holds separators.
    static QString adoValue(const QString& value);
    // "UID=...;PWD=..." for any login and password, with libpq's own options ("key=value")
    // in the one pqopt attribute the driver takes.
    static QString loginAttributes(const QString& login, const QString& password,
                                   const QStringList& libpqOptions = {});
    // libpq's options for servers "HOST[:PORT],HOST[:PORT]...": their host and port lists and
    // the one that accepts writes. The driver takes them only when it names no server itself;
    // its login timeout (10 s) is libpq's connect timeout, a host that does not answer is
    // passed over for the next after it.
    static QStringList serverListOptions(const QString& servers);
    // The driver's TCP keepalive options, for connection strings built elsewhere.
    static QString keepalives();

signals:
    // Before an intended close; datasets close with it. A lost session does not emit it.
    void closing();
    // A session was opened, the first or one replacing a lost one.
    void sessionOpened();

private:
    friend class Transaction;
    friend class odbc::Statement;
    void beginTransaction();
    void endTransaction(bool commit);
    // The driver rolls back only the failed statement; the rest of the action must not be
    // committed without it, even when the caller swallowed the error. Returns the error to
    // throw, marked when the session is gone.
    Error statementFailed(const Error& error);
    bool sessionEnded(const QString& sqlState) const;
    void sessionLost();
    void reopen();
    void connect();
    void applyLimits();
    QUuid recordAction();
    enum class CommitOutcome { Saved, NotSaved, Unknown };
    CommitOutcome outcomeOf(const QUuid& action);
    void releaseHandle();

    QString connectionString_;
    Target target_ = Target::Primary;
    QString completedString_;  // the driver's full form of the last session's string
    ChangeFeed* changes_ = nullptr;
    QString actionTable_;
    QUuid lastSavedAction_;
    std::optional<Limits> limits_;
    Handle dbc_ = nullptr;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
    bool lost_ = false;                         // the session ended and is not replaced yet
    bool lostInTransaction_ = false;            // the open scope's session ended
    bool settingUp_ = false;                    // a new session gets its limits
    std::vector<odbc::Statement*> statements_;  // alive on dbc_
    std::vector<RowStream*> streams_;
};

// A scope of statements written together. Nothing is kept unless the scope says commit():
// leaving it any other way (an exception, an early return) rolls back. Nested scopes join the
// outermost one, which alone commits; an inner scope left without commit() dooms the whole.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Keeps what the scope wrote: the outermost scope commits it. Throws db::Error when the
    // transaction cannot be committed (a statement of it failed, or its session ended); then
    // nothing of it is kept.
    void commit();

private:
    Connection& connection_;
    bool ended_ = false;
};

}  // namespace db
