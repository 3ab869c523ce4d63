#include "Handlers.h"

#include "MessageBox.h"

#include <db/Error.h>

namespace ui {

namespace {

// The server refused to keep what the action wrote (SQLSTATE class 23): its transaction has
// been rolled back. The driver's text names tables and constraints; the user needs to know
// that nothing was written and what to do.
QString integrityMessage(const QString& sqlState)
{
    if (sqlState == QLatin1String("23505"))
        return QStringLiteral("Действие отменено: такая запись уже есть — её только что сделали "
                              "на другом рабочем месте. Ничего не записано: обновите список и "
                              "повторите.");
    if (sqlState == QLatin1String("23503"))
        return QStringLiteral("Действие отменено: запись связана с другими данными, или "
                              "связанную запись только что удалили на другом рабочем месте. "
                              "Ничего не записано.");
    return QStringLiteral("Действие отменено: данные изменились на другом рабочем месте (остаток "
                          "или резерв склада не сошёлся бы). Ничего не записано: обновите "
                          "список и повторите.");
}

}  // namespace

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
    else if (dbError && dbError->sqlState().startsWith(QLatin1String("23")))
        showError(integrityMessage(dbError->sqlState()));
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
