/*
 * Provides the base modal window: modal windows shown through ShowModal are kept on a shared
 * stack, innermost last, which frontmost() and messageOwner() read. On its first show a window
 * settles its size, then restores the geometry and grid columns saved in its settings, and saves
 * them again when hidden. Closing goes through Close(), which runs FormClose and ends the modal
 * loop with ModalResult. Esc, the close box and F5 are routed to the cancel button, Close() and a
 * reread of the visible lists.
 */
#include "Form.h"

#include "DataGrid.h"
#include "Handlers.h"
#include "MessageBox.h"
#include "ModalRunner.h"
#include "ViewSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <db/Query.h>
#include <set>
#include <vector>

namespace ui {

QIcon applicationIcon()
{
    // Drawn once, on the first call, and the same icon is returned after that.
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
    // Taken before this window is pushed, so it is the window that will be active again
    // afterwards.
    QPointer<Form> beneath = modalStack.empty() ? nullptr : modalStack.back();
    modalStack.push_back(this);
    int result = 0;
    // The entry is popped on the error path too; otherwise a failed run would leave this window
    // counted as frontmost.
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
    // A ModalResult set by the window, for example through Close(), wins over what the runner
    // returned.
    return ModalResult ? ModalResult : result;
}

Form* Form::frontmost()
{
    return modalStack.empty() ? nullptr : modalStack.back().data();
}

void Form::Close()
{
    // FormClose runs before the result is settled, so a handler there may still set ModalResult;
    // an unset result becomes mrCancel.
    guarded([this] { FormClose(); });
    if (!ModalResult)
        ModalResult = mrCancel;
    done(ModalResult);
}

void Form::setDefaultButton(QPushButton* button)
{
    // Clears the default flag on every other button, so Enter reaches only this one; a null button
    // leaves none as default.
    for (QPushButton* other : findChildren<QPushButton*>())
        other->setDefault(other == button);
    if (button)
        button->setAutoDefault(true);
}

QWidget* messageOwner()
{
    // Walks from the innermost window outwards, skipping destroyed and hidden ones.
    for (auto form = modalStack.rbegin(); form != modalStack.rend(); ++form)
        if (*form && (*form)->isVisible())
            return *form;
    return QApplication::activeWindow();
}

void Form::setCancelButton(QPushButton* button)
{
    cancelButton_ = button;
}

void Form::addEditorBoxes(const std::vector<QWidget*>& boxes)
{
    for (QWidget* box : boxes)
        editorBoxes_.emplace_back(box);
}

void Form::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

// First the size a window chose (never smaller than its contents need) or the size its
// layout asks for; then what the user last set, where the window may be resized.
void Form::setVisible(bool visible)
{
    const bool opening = visible && !isVisible();
    const bool closing = !visible && isVisible();
    if (opening && !sized_) {
        sized_ = true;
        // Minimum equal to maximum, as setFixedSize in setClientSize leaves it, marks a window
        // that is never resized or widened.
        fixedSize_ = minimumSize() == maximumSize();
        if (!fixedSize_)
            resize(testAttribute(Qt::WA_Resized) ? size().expandedTo(minimumSizeHint())
                                                 : sizeHint());
        // Kept for restoreDefaultView, which returns the window to this size.
        madeSize_ = size();
    }
    // Saved geometry is applied before the window appears, and saved again only after it is
    // hidden.
    if (opening)
        guarded([this] { recallView(); });
    QDialog::setVisible(visible);
    if (closing)
        guarded([this] { rememberView(); });
}

void Form::recallView()
{
    std::unique_ptr<QSettings> settings = windowSettings(*this);
    const QByteArray geometry = settings->value(QStringLiteral("geometry")).toByteArray();
    // A window with saved geometry keeps it: showEvent then does not widen it for its lists.
    placedBefore_ = !geometry.isEmpty();
    if (placedBefore_)
        restoreGeometry(geometry);
    for (DataGrid* grid : findChildren<DataGrid*>()) {
        // Grids without an object name are skipped, since their settings group is named after it.
        if (grid->objectName().isEmpty())
            continue;
        settings->beginGroup(grid->objectName());
        grid->recallView(*settings);
        settings->endGroup();
    }
}

void Form::rememberView() const
{
    std::unique_ptr<QSettings> settings = windowSettings(*this);
    settings->setValue(QStringLiteral("geometry"), saveGeometry());
    for (const DataGrid* grid : findChildren<DataGrid*>()) {
        if (grid->objectName().isEmpty())
            continue;
        settings->beginGroup(grid->objectName());
        grid->rememberView(*settings);
        settings->endGroup();
    }
}

void Form::restoreDefaultView()
{
    forgetWindowSettings(*this);
    for (DataGrid* grid : findChildren<DataGrid*>())
        grid->restoreDefaultView();
    // Only a resizable window that has already been sized has a made size to go back to.
    if (sized_ && !fixedSize_) {
        resize(madeSize_);
        if (isVisible())
            widenForLists();
    }
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    focusFirstBox();
    guarded([this] { FormActivate(); });
    if (!placedBefore_ && !fixedSize_)
        widenForLists();
}

void Form::widenForLists()
{
    // The widest shortfall over the visible grids: with a header of 900 px in a 700 px viewport,
    // 200 px are missing.
    int missing = 0;
    for (DataGrid* grid : findChildren<DataGrid*>())
        if (grid->isVisible())
            missing =
                std::max(missing, grid->horizontalHeader()->length() - grid->viewport()->width());
    if (missing <= 0 || !screen())
        return;
    const int room = screen()->availableGeometry().width() * 9 / 10;
    // Never narrower than now, and at most 90% of the screen: a window 800 px wide on a 1920 px
    // screen (room 1728) missing 200 px becomes 1000 px wide.
    const int wider = std::max(width(), std::min(width() + missing, room));
    if (wider == width())
        return;
    // Still centred where it stood.
    move(x() - (wider - width()) / 2, y());
    resize(wider, height());
}

// Before FormActivate, which may choose another box for the mode the window is in.
void Form::focusFirstBox()
{
    for (const QPointer<QWidget>& box : editorBoxes_) {
        // Boxes that are destroyed, hidden, disabled, read-only, or not reachable by Tab are
        // passed over.
        if (!box || !box->isVisible() || !box->isEnabled() || !(box->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(box.data()); edit && edit->isReadOnly())
            continue;
        box->setFocus(Qt::TabFocusReason);
        return;
    }
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        guarded([this] { refreshLists(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::refreshLists()
{
    // Two grids over one query reread it only once.
    std::set<db::Query*> done;
    for (DataGrid* grid : findChildren<DataGrid*>()) {
        db::Query* list = grid->query();
        if (!grid->isVisible() || !list || !list->Active() || done.count(list))
            continue;
        done.insert(list);
        list->reread();
    }
}

// The close box closes the window as Close() does, without the cancel button's handler.
void Form::closeEvent(QCloseEvent* event)
{
    // A window already hidden by done() is not closed a second time.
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
