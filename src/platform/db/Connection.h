#pragma once

#include <QObject>
#include <QString>
#include <sql.h>

namespace db {

namespace odbc {
class Statement;
}

// The one database connection of the program. Takes the program's connection strings as
// they are built: the "Provider=MSDASQL.1;...;Data Source=..." form becomes an ODBC
// data-source string, a string starting with "DRIVER=" goes to the driver as it is.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    QString ConnectionString() const { return connectionString_; }
    void setConnectionString(const QString& text) { connectionString_ = text; }

    void Open();
    void Close();
    bool Connected() const { return dbc_ != SQL_NULL_HDBC; }

    // Connected handle; throws db::Error when closed.
    SQLHDBC handle() const;

    bool inTransaction() const { return transactionDepth_ > 0; }

    static QString toOdbcString(const QString& connectionString);
    // A value for an ODBC connection string, in braces where it holds separators.
    static QString odbcValue(const QString& value);

signals:
    void closing();

private:
    friend class Transaction;
    friend class odbc::Statement;
    void beginTransaction();
    void endTransaction(bool commit);
    // The driver rolls back only the failed statement; the rest of the action must not be
    // committed without it, even when the caller swallowed the error.
    void statementFailed();

    QString connectionString_;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
};

// Commits at the end of its scope, rolls back when an exception leaves the scope.
// Nested scopes join the outermost one.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction() noexcept(false);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& connection_;
    int exceptionsAtStart_;
};

} // namespace db
