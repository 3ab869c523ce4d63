#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

class QPushButton;

namespace ui {

// Base of every window: a single instance created at start-up, hidden until a caller
// shows it modally. Tag carries the mode the caller chose.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const QString& globalName, QWidget* parent = nullptr);

    int Tag = 0;
    int ModalResult = 0;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    int ShowModal();
    void setVisible(bool visible) override;
    void Close();

    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}

    // Enter presses the default button (callers move it for pick mode).
    void setDefaultButton(QPushButton* button);

    // The innermost modal window open now, the one the user works in; none before any.
    static Form* frontmost();

    // The boxes of an editor in the order on the screen, as the field layouts name them:
    // the first that takes typing has the focus when the window opens.
    void addEditorBoxes(const std::vector<QWidget*>& boxes);

    // "Вид по умолчанию": forgets the size, place and columns the user set, and shows the
    // window and its lists as they were made.
    void restoreDefaultView();

protected:
    // Esc presses the cancel button; a button row names its closing button so.
    friend class ButtonRow;
    void setCancelButton(QPushButton* button);
    // A fixed client size where a window gives one; otherwise the layout's size is kept.
    void setClientSize(int width, int height);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void recallView();
    void rememberView() const;
    void focusFirstBox();
    // On a window's first open: wide enough for its lists' columns, as the screen allows.
    void widenForLists();
    // F5: the lists the window shows read again, each keeping its current row.
    void refreshLists();

    QPushButton* cancelButton_ = nullptr;
    std::vector<QPointer<QWidget>> editorBoxes_;
    bool sized_ = false;
    bool fixedSize_ = false;
    bool placedBefore_ = false;
    QSize madeSize_;
};

QIcon applicationIcon();

// The window a message box belongs to: the innermost window shown modally, else the active
// one; nothing when no window is up.
QWidget* messageOwner();

}  // namespace ui
