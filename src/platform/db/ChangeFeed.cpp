#include "ChangeFeed.h"

#include "Query.h"

#include <QSocketNotifier>
#include <QTimer>
#include <libpq-fe.h>
#include <utility>

namespace db {

namespace {

// A lost listening session is tried again this often, from the event loop.
constexpr int kRetryMs = 3000;
constexpr int kConnectMs = 10000;

// The channels: the tables the notice triggers are on.
const char kChannels[] =
    "select n.nspname || '.' || c.relname from pg_trigger t "
    "join pg_class c on c.oid = t.tgrelid join pg_namespace n on n.oid = c.relnamespace "
    "where t.tgname = 'notify_change_insert'";

// Each table and view with the tables it reads: a table itself, a view what the relations
// its rules name read, down to the tables.
const char kTablesOfRelations[] =
    "with recursive rel as ("
    " select c.oid, n.nspname || '.' || c.relname as name, c.relkind from pg_class c"
    " join pg_namespace n on n.oid = c.relnamespace"
    " where c.relkind in ('r', 'p', 'v', 'm')"
    " and n.nspname not in ('pg_catalog', 'information_schema') and n.nspname !~ '^pg_'),"
    " uses(relation, used) as ("
    " select distinct r.ev_class, d.refobjid from pg_rewrite r"
    " join pg_depend d on d.classid = 'pg_rewrite'::regclass and d.objid = r.oid"
    " where d.refclassid = 'pg_class'::regclass and d.refobjid <> r.ev_class),"
    " reads(relation, tab) as ("
    " select oid, oid from rel where relkind in ('r', 'p')"
    " union select u.relation, r.tab from uses u join reads r on r.relation = u.used)"
    " select a.name, b.name from reads r join rel a on a.oid = r.relation"
    " join rel b on b.oid = r.tab";

// Names in SQL text as schema-qualified relation names: "a.b" as it stands, a lone "b" in
// public; quoted names keep their case, the rest is folded as the server folds it. String
// literals and comments are skipped.
QStringList relationNames(const QString& sql)
{
    QStringList names;
    QStringList chain;
    bool afterDot = false;
    auto endChain = [&] {
        if (chain.size() == 1)
            names << QStringLiteral("public.") + chain.front();
        else if (chain.size() >= 2)
            names << chain.at(chain.size() - 2) + '.' + chain.back();
        chain.clear();
        afterDot = false;
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        QChar c = sql.at(i);
        if (c == '\'') {
            endChain();
            for (++i; i < n; ++i) {
                if (sql.at(i) == '\'') {
                    if (i + 1 < n && sql.at(i + 1) == '\'') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
        } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            endChain();
            while (i < n && sql.at(i) != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
            endChain();
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == '"' || c.isLetter() || c == '_') {
            if (!chain.isEmpty() && !afterDot)
                endChain();
            QString part;
            if (c == '"') {
                for (++i; i < n; ++i) {
                    if (sql.at(i) == '"') {
                        if (i + 1 < n && sql.at(i + 1) == '"') {
                            part += '"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    part += sql.at(i);
                }
            } else {
                qsizetype start = i;
                while (i < n
                       && (sql.at(i).isLetterOrNumber() || sql.at(i) == '_' || sql.at(i) == '$'))
                    ++i;
                part = sql.mid(start, i - start).toLower();
            }
            chain << part;
            afterDot = false;
        } else if (c == '.' && !chain.isEmpty() && !afterDot) {
            afterDot = true;
            ++i;
        } else {
            if (!(c.isSpace() && afterDot))
                endChain();
            ++i;
        }
    }
    endChain();
    return names;
}

std::vector<QString> column(PGresult* result)
{
    std::vector<QString> values;
    for (int row = 0; row < PQntuples(result); ++row)
        values.push_back(QString::fromUtf8(PQgetvalue(result, row, 0)));
    return values;
}

}  // namespace

ChangeFeed::ChangeFeed(Connection& connection)
    : QObject(&connection),
      connection_(connection),
      retry_(new QTimer(this)),
      deadline_(new QTimer(this))
{
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &ChangeFeed::startConnecting);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, &ChangeFeed::lose);
    // Set up from the event loop: the signal comes from inside a statement's reconnection.
    connect(&connection_, &Connection::sessionOpened, this, &ChangeFeed::sessionOpened,
            Qt::QueuedConnection);
    connect(&connection_, &Connection::closing, this, [this] {
        retry_->stop();
        closeSession();
    });
    if (connection_.Connected())
        QMetaObject::invokeMethod(this, &ChangeFeed::sessionOpened, Qt::QueuedConnection);
}

ChangeFeed::~ChangeFeed()
{
    closeSession();
}

void ChangeFeed::sessionOpened()
{
    if (!connection_.Connected())
        return;
    endpoint_ = connection_.endpoint();
    if (!pq_)
        startConnecting();
}

void ChangeFeed::startConnecting()
{
    if (pq_ || refused_ || endpoint_.database.isEmpty())
        return;
    // The session's own libpq options go first, as a conninfo in place of the database's
    // name: a list of servers finds the same primary; what follows overrides them.
    QByteArray database = endpoint_.database.toUtf8();
    if (!endpoint_.libpqOptions.isEmpty()) {
        QString name = endpoint_.database;
        name.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
        database =
            (QStringLiteral("dbname='") + name + QStringLiteral("' ") + endpoint_.libpqOptions)
                .toUtf8();
    }
    std::vector<std::pair<QByteArray, QByteArray>> options = {
        {"dbname", database},
        {"user", endpoint_.login.toUtf8()},
        {"password", endpoint_.password.toUtf8()},
        {"application_name", "kirno-erp changes"},
        {"connect_timeout", QByteArray::number(kConnectMs / 1000)},
        // As the ODBC session's: a server that is gone is noticed within a minute.
        {"keepalives", "1"},
        {"keepalives_idle", "30"},
        {"keepalives_interval", "10"},
        {"keepalives_count", "3"},
    };
    if (!endpoint_.host.isEmpty())
        options.emplace_back("host", endpoint_.host.toUtf8());
    if (!endpoint_.port.isEmpty())
        options.emplace_back("port", endpoint_.port.toUtf8());
    if (!endpoint_.sslMode.isEmpty())
        options.emplace_back("sslmode", endpoint_.sslMode.toUtf8());
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : options) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pq_ =
        PQconnectStartParams(keys.data(), values.data(), endpoint_.libpqOptions.isEmpty() ? 0 : 1);
    if (!pq_ || PQstatus(pq_) == CONNECTION_BAD) {
        lose();
        return;
    }
    deadline_->start(kConnectMs);
    watch(true);
}

// The socket may change while connecting (another address of the host).
void ChangeFeed::watch(bool forWriting)
{
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
    }
    notifier_ = new QSocketNotifier(
        PQsocket(pq_), forWriting ? QSocketNotifier::Write : QSocketNotifier::Read, this);
    if (listening_)
        connect(notifier_, &QSocketNotifier::activated, this, &ChangeFeed::readNotices);
    else
        connect(notifier_, &QSocketNotifier::activated, this, &ChangeFeed::continueConnecting);
}

void ChangeFeed::continueConnecting()
{
    switch (PQconnectPoll(pq_)) {
    case PGRES_POLLING_READING:
        watch(false);
        return;
    case PGRES_POLLING_WRITING:
        watch(true);
        return;
    case PGRES_POLLING_OK:
        break;
    default:
        lose();
        return;
    }
    deadline_->stop();
    if (!setUp()) {
        // A server that answers but will not listen stays so; a lost one is tried again.
        if (PQstatus(pq_) == CONNECTION_OK) {
            refused_ = true;
            closeSession();
        } else {
            lose();
        }
        return;
    }
    listening_ = true;
    watch(false);
    emit listeningChanged(true);
    // What changed while nobody listened is not known: every list reads again.
    if (std::exchange(heardOnce_, true))
        tell(QString(), true);
}

// The channels, the tables behind each view, and LISTEN: three short statements once per
// session.
bool ChangeFeed::setUp()
{
    auto run = [this](const QByteArray& sql, ExecStatusType wanted) -> PGresult* {
        PGresult* result = PQexec(pq_, sql.constData());
        if (PQresultStatus(result) != wanted) {
            PQclear(result);
            return nullptr;
        }
        return result;
    };
    PGresult* channels = run(kChannels, PGRES_TUPLES_OK);
    if (!channels)
        return false;
    std::vector<QString> tables = column(channels);
    PQclear(channels);
    if (tables.empty())
        return false;  // a database without the notices

    PGresult* relations = run(kTablesOfRelations, PGRES_TUPLES_OK);
    if (!relations)
        return false;
    tablesOfRelation_.clear();
    tablesOfText_.clear();
    for (int row = 0; row < PQntuples(relations); ++row)
        tablesOfRelation_[QString::fromUtf8(PQgetvalue(relations, row, 0))].insert(
            QString::fromUtf8(PQgetvalue(relations, row, 1)));
    PQclear(relations);

    QByteArray listen;
    for (const QString& table : tables) {
        QByteArray name = table.toUtf8();
        char* quoted = PQescapeIdentifier(pq_, name.constData(), size_t(name.size()));
        if (!quoted)
            return false;
        listen += "listen " + QByteArray(quoted) + ";";
        PQfreemem(quoted);
    }
    PGresult* listened = run(listen, PGRES_COMMAND_OK);
    if (!listened)
        return false;
    PQclear(listened);
    return true;
}

void ChangeFeed::readNotices()
{
    if (!pq_)
        return;
    if (!PQconsumeInput(pq_)) {
        lose();
        return;
    }
    while (PGnotify* notice = PQnotifies(pq_)) {
        QString table = QString::fromUtf8(notice->relname);
        QString payload = QString::fromUtf8(notice->extra);
        PQfreemem(notice);
        tell(table);
        emit noticed(table, payload.mid(payload.indexOf(':') + 1));
    }
    if (pq_ && PQstatus(pq_) == CONNECTION_BAD)
        lose();
}

void ChangeFeed::lose()
{
    bool was = listening_;
    closeSession();
    if (was)
        emit listeningChanged(false);
    retry_->start();
}

void ChangeFeed::closeSession()
{
    deadline_->stop();
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (pq_)
        PQfinish(pq_);
    pq_ = nullptr;
    listening_ = false;
}

void ChangeFeed::follow(Query* list)
{
    for (const QPointer<Query>& known : lists_)
        if (known == list)
            return;
    lists_.emplace_back(list);
}

void ChangeFeed::unfollow(Query* list)
{
    std::erase_if(lists_, [list](const QPointer<Query>& known) { return !known || known == list; });
}

QSet<QString> ChangeFeed::tablesOf(const QString& sql) const
{
    auto cached = tablesOfText_.constFind(sql);
    if (cached != tablesOfText_.cend())
        return *cached;
    QSet<QString> tables;
    for (const QString& name : relationNames(sql))
        tables.unite(tablesOfRelation_.value(name));
    if (!tablesOfRelation_.isEmpty())
        tablesOfText_.insert(sql, tables);
    return tables;
}

// A list told may re-read at once and close or open others: the lists are taken as they
// stand before anyone is told.
void ChangeFeed::tell(const QString& table, bool everyList)
{
    std::vector<QPointer<Query>> lists = lists_;
    for (const QPointer<Query>& list : lists)
        if (list && (everyList || tablesOf(list->sqlText()).contains(table)))
            list->noteChangeOnServer();
}

}  // namespace db
