/*
 * Input helpers for the warehouse windows. pickOnClick makes a left-button release on a line edit
 * press a given button while that button is enabled. checkBounded validates number boxes and
 * rejects any value at or above its limit, naming the field in the error.
 */
#include "WarehouseInput.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

namespace warehouses {

namespace {

class ClickToPick : public QObject {
public:
    // The filter is parented to the box, so it is deleted along with it, and the QPointer becomes
    // null if the button is destroyed first.
    ClickToPick(QLineEdit* box, QPushButton* button) : QObject(box), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && button_ && button_->isEnabled()
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            button_->click();
            // The release is consumed, so the line edit itself never sees it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QPushButton> button_;
};

QString nameOf(const ui::NumberBox* box)
{
    QString name = box->accessibleName();
    // Trailing colons and whitespace are cut, so "Кол-во:" becomes "Кол-во". An empty result falls
    // back to the object name.
    name.remove(QRegularExpression(QStringLiteral("[:\\s]+$")));
    return name.isEmpty() ? box->objectName() : name;
}

} // namespace

void pickOnClick(QLineEdit* box, QPushButton* button)
{
    box->installEventFilter(new ClickToPick(box, button));
}

bool checkBounded(std::initializer_list<Bounded> boxes)
{
    // Stops at the first box that fails. The limit is exclusive: with a limit of 1000, the value
    // 1000 is rejected and 999.99 passes.
    for (const Bounded& bounded : boxes) {
        if (!ui::checkNumbers({bounded.box}))
            return false;
        if (bounded.box->value() >= bounded.limit) {
            ui::showError(QStringLiteral("Число в поле «%1» слишком велико: «%2».")
                              .arg(nameOf(bounded.box), bounded.box->text().trimmed()));
            return false;
        }
    }
    return true;
}

} // namespace warehouses
