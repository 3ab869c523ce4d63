/*
 * Opens a Query at construction, binding optional values, so the header's accessors read its first
 * row; execute runs a row-less statement through Command and returns the rows it changed.
 */
#include "FirstRow.h"

#include "Command.h"
#include "SqlText.h"

namespace db {

FirstRow::FirstRow(Connection& connection, const QString& sql) : FirstRow(connection, sql, {}) {}

FirstRow::FirstRow(Connection& connection, const QString& sql, const std::vector<QVariant>& values)
    : query_(&connection)
{
    query_.setSQL(sql);
    query_.setBoundValues(values);
    query_.Open();
}

double FirstRow::number(const char* field) const
{
    double value = 0;
    parseNumber(text(field), &value);
    return value;
}

long long execute(Connection& connection, const QString& sql)
{
    return Command(&connection).Execute(sql);
}

long long execute(Connection& connection, const QString& sql, const std::vector<QVariant>& values)
{
    return Command(&connection).Execute(sql, values);
}

}  // namespace db
