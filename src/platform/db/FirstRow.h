#pragma once

#include "Query.h"

namespace db {

// The first row of a statement an action runs (a locking select, an insert returning its id).
// Numbers that go back into SQL are best selected as text, so that they keep every digit.
class FirstRow {
public:
    FirstRow(Connection& connection, const QString& sql);
    // The text's "?" bound to `values` in order: ids, numbers, text and dates travel apart from
    // the SQL.
    FirstRow(Connection& connection, const QString& sql, const std::vector<QVariant>& values);

    bool found() const { return !query_.IsEmpty(); }
    qint64 id(const char* field) const { return field_(field).asInteger(); }
    bool flag(const char* field) const { return field_(field).asInteger() != 0; }
    QString text(const char* field) const { return field_(field).asString(); }
    QDate date(const char* field) const { return field_(field).asDate(); }
    // A number selected as text, read with every digit the database gave.
    double number(const char* field) const;
    // The value as an SQL literal (an id as plain digits).
    QString literal(const char* field) const { return field_(field).literal(); }

private:
    Field field_(const char* field) const { return query_.FieldByName(QLatin1String(field)); }
    Query query_;
};

// Runs a statement that returns no rows; the rows it changed. With values, bound to its "?".
long long execute(Connection& connection, const QString& sql);
long long execute(Connection& connection, const QString& sql, const std::vector<QVariant>& values);

}  // namespace db
