/*
 * Sends every message box through one replaceable runner: MessageBox packs text, title, buttons
 * and icon into a request for the current runner, which by default shows a box centred over the
 * window that asks. The helpers below fix a title, buttons and icon and turn the answer into true
 * only for mrYes; fitsColumn reports an over-long text through showError.
 */
#include "MessageBox.h"

#include "Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// Sized for its text only as it is shown: centred over the window that asks then, before it
// appears on the screen.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // Centred after the base class has sized the box, so its frame is known; a box without an
        // owner stays where it was placed.
        if (QWidget* owner = parentWidget()) {
            QRect frame = frameGeometry();
            frame.moveCenter(owner->window()->frameGeometry().center());
            move(frame.topLeft());
        }
    }
};

class DialogRunner : public MessageRunner {
public:
    int ask(const MessageRequest& r) override
    {
        // Starts as Critical so a value outside the switch still gets an icon.
        QMessageBox::Icon icon = QMessageBox::Critical;
        switch (r.icon) {
        case Icon::Error:
            icon = QMessageBox::Critical;
            break;
        case Icon::Question:
            icon = QMessageBox::Question;
            break;
        case Icon::Information:
            icon = QMessageBox::Information;
            break;
        case Icon::Warning:
            icon = QMessageBox::Warning;
            break;
        }
        // Owned by the window that asks rather than placed wherever the window manager puts
        // a box of nobody's.
        CentredBox box(icon, r.title, r.text, QMessageBox::NoButton, messageOwner());
        if (r.buttons == Buttons::Ok) {
            box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.exec();
            // An OK box answers mrOk however it was closed.
            return mrOk;
        }
        QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        // Enter answers Yes, Escape answers No; any close without the Yes button counts as No.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? mrYes : mrNo;
    }
};

DialogRunner dialogRunner;
// Never null: setMessageRunner puts the dialog runner back for nullptr.
MessageRunner* current = &dialogRunner;

}  // namespace

MessageRunner* setMessageRunner(MessageRunner* runner)
{
    MessageRunner* previous = current;
    current = runner ? runner : &dialogRunner;
    // The caller keeps the previous runner to put it back, as a test does when it ends.
    return previous;
}

int MessageBox(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    // The answer is one of the Answer values, returned as an int.
    return current->ask({text, title, buttons, icon});
}

void showError(const QString& text)
{
    MessageBox(text, QStringLiteral("Ошибка"), Buttons::Ok, Icon::Error);
}

void showNotice(const QString& text)
{
    MessageBox(text, QStringLiteral("Сообщение"), Buttons::Ok, Icon::Information);
}

void showWarning(const QString& text)
{
    MessageBox(text, QStringLiteral("Внимание"), Buttons::Ok, Icon::Warning);
}

bool confirmDelete(const QString& text)
{
    // Any answer other than mrYes, such as a scripted mrCancel, counts as no.
    return MessageBox(text, QStringLiteral("Удаление"), Buttons::YesNo, Icon::Question) == mrYes;
}

bool askWarning(const QString& text)
{
    return MessageBox(text, QStringLiteral("Внимание"), Buttons::YesNo, Icon::Warning) == mrYes;
}

bool askQuantity(const QString& text)
{
    return MessageBox(text, QStringLiteral("Запрос"), Buttons::YesNo, Icon::Warning) == mrYes;
}

bool askSave(const QString& text)
{
    return MessageBox(text, QStringLiteral("Сохраннение"), Buttons::YesNo, Icon::Question) == mrYes;
}

bool fitsColumn(const QString& text, int width, const QString& fieldName)
{
    // The database counts characters, not UTF-16 units.
    if (text.toUcs4().size() <= width)
        return true;
    showError(QStringLiteral("Поле «%1» длиннее %2 символов!").arg(fieldName).arg(width));
    return false;
}

}  // namespace ui
