#pragma once

#include <QDate>
#include <QString>
#include <data/Refusal.h>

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
inline const char* const kLineInWork = "Невозможно удалить принятую в работу строку спецификации!";

// Deletes a customer request with all its lines, unless one of them is taken into work or
// has a blanks request by now (Refusal). False when the request is gone already.
bool deleteRequest(db::Connection& connection, qint64 requestId);

// Deletes a request line still drawn up and without a blanks request (else Refusal).
// Purchase requests made for it stay. False when the line is gone already.
bool deleteRequestLine(db::Connection& connection, qint64 lineId);

}  // namespace requests
