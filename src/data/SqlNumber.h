#pragma once

#include <QString>

// A decimal number typed or read from a field, written for SQL: its comma or point becomes
// the database's separator; an empty text is "0". Only a plain decimal number gets through
// (digits with at most one comma or point, a minus in front) and only "." or "," as the
// separator: anything else throws Refusal, so nothing but a number reaches the SQL text.
QString SqlNumber(const QString& text, const QString& separator);
