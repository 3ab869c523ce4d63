#include "Form.h"

#include "Handlers.h"
#include "MessageBox.h"
#include "ModalRunner.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace ui {

QIcon applicationIcon()
{
    static QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x2f, 0x5d, 0x8a));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("K"));
        return QIcon(pixmap);
    }();
    return icon;
}

Form::Form(const QString& globalName, QWidget* parent) : QDialog(parent)
{
    setObjectName(globalName);
    setWindowIcon(applicationIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
}

namespace {
// Modal windows now open, innermost last.
std::vector<QPointer<Form>> modalStack;
}  // namespace

int Form::ShowModal()
{
    ModalResult = 0;
    QPointer<Form> beneath = modalStack.empty() ? nullptr : modalStack.back();
    modalStack.push_back(this);
    int result = 0;
    try {
        result = modalRunner().run(*this);
    } catch (...) {
        modalStack.pop_back();
        throw;
    }
    modalStack.pop_back();
    // The window beneath is active again, and activation is where windows refresh themselves.
    if (beneath && beneath->isVisible())
        guarded([&beneath] { beneath->FormActivate(); });
    return ModalResult ? ModalResult : result;
}

Form* Form::frontmost()
{
    return modalStack.empty() ? nullptr : modalStack.back().data();
}

void Form::Close()
{
    guarded([this] { FormClose(); });
    if (!ModalResult)
        ModalResult = mrCancel;
    done(ModalResult);
}

void Form::setDefaultButton(QPushButton* button)
{
    for (QPushButton* other : findChildren<QPushButton*>())
        other->setDefault(other == button);
    if (button)
        button->setAutoDefault(true);
}

void Form::setCancelButton(QPushButton* button)
{
    cancelButton_ = button;
}

void Form::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

// A single fixed border: the size a window chose (never smaller than its contents need), or
// the size its layout asks for.
void Form::setVisible(bool visible)
{
    if (visible && minimumSize() != maximumSize()) {
        QSize chosen =
            testAttribute(Qt::WA_Resized) ? size().expandedTo(minimumSizeHint()) : sizeHint();
        setFixedSize(chosen);
    }
    QDialog::setVisible(visible);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded([this] { FormActivate(); });
}

// The close box closes the window as Close() does, without the cancel button's handler.
void Form::closeEvent(QCloseEvent* event)
{
    if (isVisible())
        Close();
    event->accept();
}

// Esc presses the cancel button, even one sized to nothing.
void Form::reject()
{
    if (cancelButton_ && cancelButton_->isEnabled())
        cancelButton_->click();
    else
        Close();
}

}  // namespace ui
