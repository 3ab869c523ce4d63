/*
 * Plays back a test's queues of expected modal windows and message boxes. Each window or box shown
 * is recorded and matched against the front of its queue, and a match consumes that entry, so
 * expectations are met strictly in the order they were added. A mismatch adds a gtest failure,
 * answers with a cancel-like result and leaves the queue as it was, so pending() still lists what
 * was never shown.
 */
#include "Scripted.h"

#include <gtest/gtest.h>

void ScriptedModals::expect(const QString& formName, Script script)
{
    expected_.push_back({formName, std::move(script)});
}

int ScriptedModals::run(ui::Form& form)
{
    shown_ << form.objectName();
    if (expected_.empty() || expected_.front().formName != form.objectName()) {
        ADD_FAILURE() << "unexpected modal window " << form.objectName().toStdString() << " \""
                      << form.windowTitle().toStdString() << "\""
                      << (expected_.empty()
                              ? std::string()
                              : ", expected " + expected_.front().formName.toStdString());
        return ui::mrCancel;
    }
    // The entry is removed before the script runs, so a window the script itself opens is matched
    // against the next expectation.
    Script script = std::move(expected_.front().script);
    expected_.pop_front();
    form.show();
    script(form);
    if (form.isVisible()) {
        ADD_FAILURE() << "the script left " << form.objectName().toStdString() << " \""
                      << form.windowTitle().toStdString() << "\" open";
        form.hide();
    }
    // A form that closes without setting ModalResult counts as cancelled.
    return form.ModalResult ? form.ModalResult : ui::mrCancel;
}

QStringList ScriptedModals::pending() const
{
    QStringList names;
    for (const Expected& e : expected_)
        names << e.formName;
    return names;
}

void ScriptedMessages::expect(const QString& text, int answer, const QString& title)
{
    expected_.push_back({text, answer, title});
}

int ScriptedMessages::ask(const ui::MessageRequest& request)
{
    shown_.push_back(request);
    // An empty expected text or title matches anything; both conditions must hold.
    bool matches = !expected_.empty()
        && (expected_.front().text.isEmpty() || expected_.front().text == request.text)
        && (expected_.front().title.isEmpty() || expected_.front().title == request.title);
    if (!matches) {
        ADD_FAILURE() << "unexpected message box \"" << request.title.toStdString()
                      << "\": " << request.text.toStdString()
                      << (expected_.empty()
                              ? std::string()
                              : "\n  expected: " + expected_.front().text.toStdString());
        // An unexpected Ok-only box gets mrOk; any other unexpected box is answered No.
        return request.buttons == ui::Buttons::Ok ? ui::mrOk : ui::mrNo;
    }
    int answer = expected_.front().answer;
    expected_.pop_front();
    // An Ok-only box returns mrOk, whatever answer was scripted for it.
    if (request.buttons == ui::Buttons::Ok)
        return ui::mrOk;
    return answer;
}

QStringList ScriptedMessages::pending() const
{
    QStringList texts;
    for (const Expected& e : expected_)
        texts << e.text;
    return texts;
}
