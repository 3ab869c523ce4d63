#include "Error.h"

namespace db {

Error::Error(const QString& message, const QString& sqlState)
    : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState)
{
}

} // namespace db
