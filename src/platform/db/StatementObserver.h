#pragma once

#include <QString>
#include <functional>

namespace db {

// Sees the text of every statement just before the driver gets it, on any connection. Only
// tests set one (to explain what an action sends); it must not run statements on the
// connection it watches. Returns the observer it replaces.
using StatementObserver = std::function<void(const QString& sql)>;
StatementObserver setStatementObserver(StatementObserver observer);

}  // namespace db
