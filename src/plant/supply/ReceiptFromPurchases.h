#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Released purchase lines taken into a receipt order as receipt lines not yet accepted.
namespace receipt_from_purchases {

inline const char* const kOrderGone = "Приходный ордер не найден: его удалили.";

struct Outcome {
    int taken = 0;
    // The lines left out because another workstation took them meanwhile (or held them back or
    // deleted them), each named by item and request.
    QStringList skipped;
    // The message naming the skipped lines; empty when every line was taken.
    QString message() const;
};

// One transaction: the order is locked against deletion, the lines are locked in id order and
// each still released becomes a receipt line (its item, unit, quantity and price) and moves to
// "in stock"; a line in any other state is skipped, so no line is ever taken twice. Refuses an
// order deleted meanwhile, writing nothing.
Outcome take(db::Connection& connection, qint64 orderId, QList<qint64> lineIds);

}  // namespace receipt_from_purchases
