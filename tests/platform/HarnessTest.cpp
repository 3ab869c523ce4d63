/*
 * Checks the scripted runners from Scripted.h that stand in for real message boxes and modal
 * windows in tests. The fixture installs its own ScriptedMessages and ScriptedModals in SetUp and
 * puts the previous runners back in TearDown. Each test queues the boxes or windows it expects
 * with their answers or scripts, then calls the ui helpers. It checks the answers, the recorded
 * boxes and windows, or that anything unexpected raises a non-fatal gtest failure naming it, which
 * EXPECT_NONFATAL_FAILURE captures.
 */
#include "Scripted.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <ui/Form.h>
#include <ui/MessageBox.h>

namespace {

// The harness's own scripts: whatever a test did not expect must fail it, by name.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setters return the runner they replace, which is kept so TearDown can reinstall it.
        previousMessages_ = ui::setMessageRunner(&messages);
        previousModals_ = ui::setModalRunner(&modals);
    }

    void TearDown() override
    {
        // The previous runners must be back before the fixture's own runners are destroyed with
        // the fixture.
        ui::setMessageRunner(previousMessages_);
        ui::setModalRunner(previousModals_);
    }

    ScriptedMessages messages;
    ScriptedModals modals;

private:
    ui::MessageRunner* previousMessages_ = nullptr;
    ui::ModalRunner* previousModals_ = nullptr;
};

TEST_F(HarnessTest, ExpectedMessagesGetTheirAnswers)
{
    // Expectations are met in the order queued, each by text and answer. A title is checked only
    // where one is given.
    messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes, QStringLiteral("Удаление"));
    messages.expect(QStringLiteral("Сохранить изменения?"), ui::mrNo);
    messages.expect({}, ui::mrYes);
    EXPECT_TRUE(ui::confirmDelete());
    EXPECT_FALSE(ui::askSave());
    ui::showNotice(QStringLiteral("Создана заявка на закупку МТР"));
    EXPECT_TRUE(messages.allAnswered());

    // shown() records every box in order, with the title and icon the helper chose.
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[1].title, QStringLiteral("Сохраннение"));
    EXPECT_EQ(messages.shown()[2].title, QStringLiteral("Сообщение"));
    EXPECT_EQ(messages.shown()[2].icon, ui::Icon::Information);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Создана заявка на закупку МТР"));
}

TEST_F(HarnessTest, UnexpectedMessageFailsWithItsTitleAndText)
{
    // With nothing queued, the failure quotes the box's title and text.
    EXPECT_NONFATAL_FAILURE(ui::showError(QStringLiteral("Все поля должны быть заполнены!")),
                            "unexpected message box \"Ошибка\": Все поля должны быть заполнены!");

    messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
    bool answer = true;
    // A question other than the queued one fails, naming the expected text, and is answered No.
    // The queued question stays pending until confirmDelete meets it.
    EXPECT_NONFATAL_FAILURE(answer = ui::askWarning(QStringLiteral("Нет данных о работнике!")),
                            "expected: Удалить строку?");
    EXPECT_FALSE(answer) << "an unexpected question is answered No";
    EXPECT_FALSE(messages.allAnswered());
    EXPECT_EQ(messages.pending(), QStringList({QStringLiteral("Удалить строку?")}));
    EXPECT_TRUE(ui::confirmDelete());
}

TEST_F(HarnessTest, MessageWithAnotherTitleFails)
{
    messages.expect(QStringLiteral("Очистить базу?"), ui::mrYes, QStringLiteral("Ошибка"));
    // The text matches but the title does not, so the box fails and the expectation stays queued.
    // The direct MessageBox call below has the expected title and gets the queued answer.
    EXPECT_NONFATAL_FAILURE(ui::askWarning(QStringLiteral("Очистить базу?")),
                            "unexpected message box \"Внимание\"");
    EXPECT_EQ(ui::MessageBox(QStringLiteral("Очистить базу?"), QStringLiteral("Ошибка"),
                             ui::Buttons::YesNo, ui::Icon::Error),
              ui::mrYes);
    EXPECT_TRUE(messages.allAnswered());
}

// Counts its activations, as a list window that refreshes itself there would.
class ActivationCounter : public ui::Form {
public:
    using ui::Form::Form;
    // Called each time the form becomes the active window.
    void FormActivate() override { ++activations; }
    int activations = 0;
};

TEST_F(HarnessTest, WindowBeneathIsActivatedAgainWhenItsChildCloses)
{
    ActivationCounter list(QStringLiteral("Form3"));
    ActivationCounter editor(QStringLiteral("Form7"));
    int activationsWhileChildOpen = -1;
    // The script runs while the named window is shown modally and is expected to close it. Here it
    // opens the editor before closing the list.
    modals.expect<ui::Form>("Form3", [&](ui::Form& f) {
        editor.ShowModal();
        f.Close();
    });
    modals.expect<ui::Form>("Form7", [&](ui::Form& f) {
        // The list was activated once on opening, and is not active again while the editor is
        // open.
        activationsWhileChildOpen = list.activations;
        f.Close();
    });
    list.ShowModal();
    EXPECT_EQ(activationsWhileChildOpen, 1);
    // Two activations: one when shown, and one when the editor closed and the list came back on
    // top.
    EXPECT_EQ(list.activations, 2);
    EXPECT_EQ(editor.activations, 1);
}

TEST_F(HarnessTest, ScriptedWindowRunsItsScript)
{
    ui::Form form(QStringLiteral("Form14"));
    form.setWindowTitle(QStringLiteral("Количество"));
    bool ran = false;
    modals.expect<ui::Form>("Form14", [&](ui::Form& f) {
        ran = f.isVisible();
        // The ModalResult set before Close is what ShowModal returns.
        f.ModalResult = ui::mrOk;
        f.Close();
    });
    EXPECT_EQ(form.ShowModal(), ui::mrOk);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(modals.allShown());
    EXPECT_EQ(modals.shown(), QStringList({"Form14"}));
}

TEST_F(HarnessTest, UnexpectedWindowFailsWithItsNameAndCaption)
{
    ui::Form form(QStringLiteral("Form39"));
    form.setWindowTitle(QStringLiteral("Контрагенты"));
    int result = 0;
    // An unexpected window fails with its name and caption, returns mrCancel and is hidden again.
    EXPECT_NONFATAL_FAILURE(result = form.ShowModal(),
                            "unexpected modal window Form39 \"Контрагенты\"");
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_FALSE(form.isVisible());

    modals.expect("Form14", [](ui::Form& f) { f.Close(); });
    // With Form14 queued, a different window fails by naming the expected one and leaves Form14
    // pending.
    EXPECT_NONFATAL_FAILURE(form.ShowModal(), "expected Form14");
    EXPECT_EQ(modals.pending(), QStringList({"Form14"}));
    // Drops the pending expectation. The object the fixture installed stays the same, only its
    // state is replaced.
    modals = ScriptedModals();
}

TEST_F(HarnessTest, WindowLeftOpenByItsScriptFails)
{
    ui::Form form(QStringLiteral("Form14"));
    modals.expect("Form14", [](ui::Form&) {});
    // A script that leaves its window open fails the test, and the window is still hidden
    // afterwards.
    EXPECT_NONFATAL_FAILURE(form.ShowModal(), "the script left Form14");
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
