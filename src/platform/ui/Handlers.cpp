#include "Handlers.h"

#include "MessageBox.h"

#include <db/Error.h>

namespace ui {

void showException(const std::exception& e)
{
    auto* dbError = dynamic_cast<const db::Error*>(&e);
    // The driver's text about a lost session tells the user nothing they can act on.
    if (dbError && dbError->outcomeUnknown())
        showError(QStringLiteral(
            "Связь с базой данных была потеряна в момент сохранения, и узнать, сохранено ли "
            "действие, пока нельзя. Прежде чем повторять его, проверьте, не сохранено ли оно."));
    else if (dbError && dbError->connectionLost())
        showError(QStringLiteral(
            "Связь с базой данных была потеряна. Действие не сохранено, повторите его."));
    else if (dbError && dbError->lockNotGranted())
        showError(QStringLiteral("Запись занята другим рабочим местом, повторите."));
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

}  // namespace ui
