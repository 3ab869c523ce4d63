/*
 * Collects every attempt the workstations report in memory, under one mutex so they can add from
 * many threads, and later writes them into stress.attempts for checks done in SQL.
 * checkAcknowledgement then sets those rows against public.action_done, stress.committed and the
 * rows tagged with each intention, counting acknowledgements lost, repeated or contradicted. save
 * has to run first, since four of the five figures read stress.attempts.
 */
#include "Ledger.h"

#include <db/FirstRow.h>
#include <db/SqlText.h>

#include <QLocale>
#include <QStringList>
#include <set>

namespace {

// The text stored in the outcome column. The acknowledgement queries match 'saved' and 'unknown'
// literally, so these strings and those queries must change together. A value outside the enum
// gives an empty string.
const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved:
        return "saved";
    case Outcome::Wrote:
        return "wrote";
    case Outcome::Nothing:
        return "nothing";
    case Outcome::Refused:
        return "refused";
    case Outcome::NotSaved:
        return "not_saved";
    case Outcome::Unknown:
        return "unknown";
    case Outcome::Failed:
        return "failed";
    }
    return "";
}

// One parenthesised row for the insert in save, its ten values in the order of that insert's
// column list. The action id goes through db::quoted with a ::uuid cast.
QString attemptRow(const Attempt& a)
{
    const QString null = QStringLiteral("null");
    const QString action = a.action.isNull()
        ? null
        : db::quoted(a.action.toString(QUuid::WithoutBraces)) + QStringLiteral("::uuid");
    // Fields left null go in as SQL null: a null action id, a createdRow of 0, and the four move
    // columns of an attempt without a move.
    QString item = null, from = null, to = null, amount = null;
    if (a.move) {
        item = QString::number(a.move->item);
        from = QString::number(a.move->from);
        to = QString::number(a.move->to);
        // As the action binds it, so that the amounts compare equal.
        amount = QString::number(a.move->amount, 'g', QLocale::FloatingPointShortest);
    }
    return QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
        .arg(QString::number(a.intention), QString::number(a.number),
             db::quoted(QString::fromLatin1(actName(a.act))),
             db::quoted(QString::fromLatin1(outcomeName(a.outcome))), action,
             a.createdRow != 0 ? QString::number(a.createdRow) : null, item, from, to, amount);
}

// Reads the first row's column n, so each query passed here must name its count n.
long long countOf(db::Connection& connection, const QString& sql)
{
    return db::FirstRow(connection, sql).id("n");
}

// Rows of the tables the acts make rows in, per intention whose tag they carry.
QString taggedRows()
{
    // The set drops a table named by more than one limit and sorts the names, so each table is
    // counted once. The intention is the tag's part before the dot: rows tagged 42.1 and 42.2 both
    // count under intention 42, pooling all attempts of one intention.
    std::set<QString> tables;
    for (const RowLimit& limit : rowLimits())
        tables.insert(QString::fromLatin1(limit.table));
    QStringList parts;
    for (const QString& table : tables)
        parts << QStringLiteral("select '%1' as tbl, split_part(stress_tag, '.', 1)::bigint as "
                                "intention, count(*) as n from %1 where stress_tag is not null "
                                "group by 2")
                     .arg(table);
    return parts.join(QStringLiteral(" union all "));
}

}  // namespace

void Ledger::add(const Attempt& attempt)
{
    std::lock_guard lock(mutex_);
    attempts_.push_back(attempt);
    // The end time is taken when the ledger receives the attempt, under the lock, replacing
    // whatever the caller set.
    attempts_.back().ended = std::chrono::steady_clock::now();
}

// Only attempts begun strictly after since are considered, and of those the earliest end wins.
// With two saved attempts ending 2.5 s and 1.2 s after since, the answer is 1.2. An attempt begun
// before since is left out even if it ends after it.
double Ledger::secondsToFirstDoneAfter(std::chrono::steady_clock::time_point since) const
{
    std::lock_guard lock(mutex_);
    std::optional<std::chrono::steady_clock::time_point> first;
    for (const Attempt& a : attempts_)
        if ((a.outcome == Outcome::Saved || a.outcome == Outcome::Wrote) && a.started > since
            && (!first || a.ended < *first))
            first = a.ended;
    return first ? std::chrono::duration<double>(*first - since).count() : -1;
}

long long Ledger::count(Outcome outcome) const
{
    std::lock_guard lock(mutex_);
    long long n = 0;
    for (const Attempt& a : attempts_)
        n += a.outcome == outcome;
    return n;
}

// The lock is held for the whole write, so no attempt can be added while the rows go out, and all
// batches share one transaction committed at the end.
void Ledger::save(db::Connection& connection) const
{
    std::lock_guard lock(mutex_);
    db::Transaction tx(connection);
    constexpr std::size_t kBatch = 500;
    // 500 rows per statement: 1,200 attempts make three inserts, of 500, 500 and 200. An empty
    // ledger sends no insert and commits an empty transaction.
    for (std::size_t from = 0; from < attempts_.size(); from += kBatch) {
        QStringList rows;
        for (std::size_t i = from; i < std::min(attempts_.size(), from + kBatch); ++i)
            rows << attemptRow(attempts_[i]);
        db::execute(connection,
                    "insert into stress.attempts(intention, attempt, act, outcome, action, "
                    "created_row, item, from_warehouse, to_warehouse, amount) values "
                        + rows.join(QLatin1Char(',')));
    }
    tx.commit();
}

// savedUnacknowledged joins each tagged action_done row to its attempt by tag, so 12.3 meets
// intention 12, attempt 3; a tag no attempt carries leaves the outcome null and is counted.
// repeated takes, once each through count(distinct), intentions committed more than once and those
// whose tagged rows in some table exceed the row_limits entry for their act. With no entry the
// limit is 0, so any tagged row there counts; with a limit of 1, two rows count.
Acknowledgement checkAcknowledgement(db::Connection& connection)
{
    Acknowledgement figures;
    // A saved attempt whose action id is missing from public.action_done is counted. So is a saved
    // attempt whose action id is null, since no row equals null.
    figures.lostAcknowledged =
        countOf(connection,
                "select count(*) as n from stress.attempts a where a.outcome = "
                "'saved' and not exists (select 1 from public.action_done d where "
                "d.id = a.action)");
    figures.outcomeUnknown =
        countOf(connection, "select count(*) as n from stress.attempts where outcome = 'unknown'");
    figures.unknownSaved = countOf(connection,
                                   "select count(*) as n from stress.committed where "
                                   "outcome = 'unknown'");
    // Committed, and the workstation was told otherwise (or was never asked at all).
    figures.savedUnacknowledged =
        countOf(connection,
                "select count(*) as n from public.action_done d left join "
                "stress.attempts a on d.stress_tag = a.intention || '.' || "
                "a.attempt where d.stress_tag is not null and (a.outcome is null or "
                "a.outcome not in ('saved', 'unknown'))");
    // Twice committed, or more rows made under one intention than its act makes.
    figures.repeated = countOf(
        connection,
        QStringLiteral("select count(distinct intention) as n from (select intention from "
                       "stress.committed group by intention having count(*) > 1 union all "
                       "select t.intention from (%1) t join (select distinct intention, act from "
                       "stress.attempts) a using (intention) left join stress.row_limits l on "
                       "l.tbl = t.tbl and l.act = a.act where t.n > coalesce(l.most, 0)) r")
            .arg(taggedRows()));
    return figures;
}
