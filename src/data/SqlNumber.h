#pragma once

#include <QString>

// A decimal number typed or read from a field, written for SQL: the first comma (or, with
// none, the first point) becomes the database's separator. Nothing else is changed; an
// empty text is "0".
QString SqlNumber(const QString& text, const QString& separator);
