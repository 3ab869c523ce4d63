#include "Handlers.h"

#include "MessageBox.h"

#include <db/Error.h>

namespace ui {

void showException(const std::exception& e)
{
    auto* dbError = dynamic_cast<const db::Error*>(&e);
    // The driver's text about a lost session tells the user nothing they can act on.
    if (dbError && dbError->connectionLost())
        showError(QStringLiteral(
            "Связь с базой данных была потеряна. Действие не сохранено, повторите его."));
    else if (dbError)
        showError(dbError->message());
    else
        showError(QString::fromUtf8(e.what()));
}

void guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showError(QStringLiteral("Неизвестная ошибка"));
    }
}

} // namespace ui
