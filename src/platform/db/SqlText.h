#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

// Typed text as an SQL string literal: quotes doubled, nothing else changed.
QString quoted(const QString& text);

// A value as an SQL literal: numbers as decimal text, text quoted, NULL for null.
QString literal(const QVariant& value);

// Text of a number the way the client shows it: shortest form, decimal comma.
QString numberText(double value);

// Reads a number typed with a decimal comma or point; false for anything else.
bool parseNumber(const QString& text, double* value);

}  // namespace db
