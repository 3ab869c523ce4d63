#include "Handlers.h"

#include "MessageBox.h"

#include <db/Error.h>

namespace ui {

void showException(const std::exception& e)
{
    if (auto* dbError = dynamic_cast<const db::Error*>(&e))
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
