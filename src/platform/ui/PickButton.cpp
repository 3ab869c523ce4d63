/*
 * Makes the narrow "..." button and lets a click on its box press it. An event filter owned by the
 * box turns a left-button release into the button's click while the button exists and is enabled;
 * other events pass on.
 */
#include "PickButton.h"

#include "Layout.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {

class ClickToPick : public QObject {
public:
    ClickToPick(QLineEdit* box, QPushButton* button) : QObject(box), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && button_ && button_->isEnabled()
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            button_->click();
            // The release is consumed, so the box does not handle it as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Becomes null when the button is deleted; the filter then passes every event.
    QPointer<QPushButton> button_;
};

}  // namespace

QPushButton* pickButton(QWidget* parent, const char* name)
{
    auto* button = make<QPushButton>(parent, name, QStringLiteral("..."));
    button->setFixedWidth(30);
    return button;
}

void pickOnClick(QLineEdit* box, QPushButton* button)
{
    // Owned by the box, so the filter goes when the box does.
    box->installEventFilter(new ClickToPick(box, button));
}

}  // namespace ui
