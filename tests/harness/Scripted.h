#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <ui/Form.h>
#include <ui/MessageBox.h>
#include <ui/ModalRunner.h>

// Modal windows a test expects, in order: "when Form14 is shown, fill it and press
// Записать". A window nobody expected, or one the script leaves open, fails the test.
class ScriptedModals : public ui::ModalRunner {
public:
    using Script = std::function<void(ui::Form&)>;

    void expect(const QString& formName, Script script);
    template <typename FormType>
    void expect(const QString& formName, std::function<void(FormType&)> script)
    {
        expect(formName, Script([script](ui::Form& f) { script(static_cast<FormType&>(f)); }));
    }

    int run(ui::Form& form) override;
    bool allShown() const { return expected_.empty(); }
    QStringList pending() const;
    QStringList shown() const { return shown_; }

private:
    struct Expected {
        QString formName;
        Script script;
    };
    std::deque<Expected> expected_;
    QStringList shown_;
};

// Answers to message boxes, in order; every box shown is recorded. A box nobody expected
// fails the test with its title and text.
class ScriptedMessages : public ui::MessageRunner {
public:
    // text empty: any text is accepted for that box.
    void expect(const QString& text, int answer = ui::mrOk, const QString& title = {});
    int ask(const ui::MessageRequest& request) override;

    bool allAnswered() const { return expected_.empty(); }
    QStringList pending() const;
    const std::vector<ui::MessageRequest>& shown() const { return shown_; }
    QString lastText() const { return shown_.empty() ? QString() : shown_.back().text; }

private:
    struct Expected {
        QString text;
        int answer;
        QString title;
    };
    std::deque<Expected> expected_;
    std::vector<ui::MessageRequest> shown_;
};
