#pragma once

#include <QDialog>
#include <QString>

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

protected:
    // Esc presses the cancel button; a button row names its closing button so.
    friend class ButtonRow;
    void setCancelButton(QPushButton* button);
    // A fixed client size where a window gives one; otherwise the layout's size is kept.
    void setClientSize(int width, int height);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QPushButton* cancelButton_ = nullptr;
};

QIcon applicationIcon();

}  // namespace ui
