#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

class Connection;

// Runs SQL text built at run time (one statement or several separated by semicolons).
// Owned like a Query: by the QObject parent it is given.
class Command : public QObject {
    Q_OBJECT
public:
    explicit Command(Connection* connection, QObject* parent = nullptr)
        : QObject(parent), connection_(connection)
    {}

    QString CommandText() const { return text_; }
    void setCommandText(const QString& text) { text_ = text; }

    // Rows affected by the last statement, -1 when the driver does not say.
    long long Execute();
    long long Execute(const QString& text);
    // The text with its "?" bound to `values` in order (see odbc::Statement::bind).
    long long Execute(const QString& text, const std::vector<QVariant>& values);

private:
    Connection* connection_;
    QString text_;
};

}  // namespace db
