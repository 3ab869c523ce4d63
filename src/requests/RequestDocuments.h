#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

// A customer request's header as the request list shows it.
struct RequestHeader {
    qint64 id = 0;
    qint64 counterpartyId = 0;
    QString counterparty;
    qint64 personId = 0;
    QString person;
    QDate production;
    QDate shipping;
};

namespace requests {

// Said when a request has a line another workstation has started on.
inline const char* const kRequestInWork =
    "У ордера есть принятые строки спецификации!\nУдаление невозможно.";
// Said for a line taken into work or one a blanks request was made for.
inline const char* const kLineInWork =
    "Невозможно удалить принятую в работу строку спецификации!";

// A delete the rows forbid as they are in the database; what() is the user's message.
class DeleteRefused : public std::runtime_error {
public:
    explicit DeleteRefused(const char* message) : std::runtime_error(message) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Deletes a customer request with all its lines, unless one of them is taken into work or
// has a blanks request by now (DeleteRefused). False when the request is gone already.
bool deleteRequest(db::Connection& connection, qint64 requestId);

// Deletes a request line still drawn up and without a blanks request (else DeleteRefused).
// Purchase requests made for it stay. False when the line is gone already.
bool deleteRequestLine(db::Connection& connection, qint64 lineId);

} // namespace requests
