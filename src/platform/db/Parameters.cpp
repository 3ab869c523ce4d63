/*
 * Finds ":name" parameters in SQL text and either replaces each with its value as a literal (bind)
 * or lists the distinct names (namesIn). scan walks the text once, skipping quoted text, "--"
 * comments and "::" casts, and hands each piece of text and each name to its callbacks. Values sit
 * in a list of entries matched by name case-insensitively.
 */
#include "Parameters.h"

#include "Error.h"
#include "SqlText.h"

#include <functional>

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

// Calls onParameter(name) for each parameter and onText(piece) for the text between them.
void scan(const QString& sql, const std::function<void(QStringView)>& onText,
          const std::function<void(const QString&)>& onParameter)
{
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        QChar c = sql[i];
        if (c == '\'' || c == '"') {
            // A quote with no closing partner takes the rest of the text with it.
            qsizetype close = sql.indexOf(c, i + 1);
            i = close < 0 ? n : close + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            qsizetype end = sql.indexOf('\n', i);
            // Stops at the newline, so the newline stays part of the text.
            i = end < 0 ? n : end;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            i += 2;
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1])
                   && (i == 0 || !isNameChar(sql[i - 1]))) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            // For "x = :id and y" this passes "x = ", then "id", and finally " and y" at the end.
            onText(QStringView(sql).mid(start, i - start));
            onParameter(sql.mid(i + 1, end - i - 1));
            i = end;
            start = end;
        } else {
            ++i;
        }
    }
    onText(QStringView(sql).mid(start));
}

}  // namespace

const Parameters::Entry* Parameters::find(const QString& name) const
{
    // Linear search; the first entry whose name matches ignoring case wins.
    for (const Entry& e : entries_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void Parameters::setValue(const QString& name, const QVariant& value)
{
    if (auto* e = const_cast<Entry*>(find(name)))
        e->value = value;
    else
        entries_.append({name, value});
}

QVariant Parameters::value(const QString& name) const
{
    const Entry* e = find(name);
    return e ? e->value : QVariant();
}

bool Parameters::contains(const QString& name) const
{
    return find(name) != nullptr;
}

QString Parameters::bind(const QString& sql) const
{
    QString out;
    out.reserve(sql.size() + 32);
    scan(
        sql, [&](QStringView text) { out += text; },
        [&](const QString& name) {
            const Entry* e = find(name);
            if (!e)
                throw Error(QStringLiteral("Параметр :%1 не задан").arg(name));
            out += literal(e->value);
        });
    return out;
}

QStringList Parameters::namesIn(const QString& sql)
{
    QStringList names;
    scan(
        sql, [](QStringView) {},
        [&](const QString& name) {
            // Names differing only in case count once, in the spelling seen first.
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
        });
    return names;
}

}  // namespace db
