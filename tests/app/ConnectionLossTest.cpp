/*
 * Tests that losing the server session in the middle of work costs one action and not the sign-in.
 * The fixture reads the program's backend pid through the data module's control query and ends
 * that backend from the test's own connection. The next action fails with kLost, and the one after
 * works as the same user. A transaction cut off by the loss keeps none of its writes.
 */
#include "ShellTestSupport.h"

#include <QAction>
#include <app/TForm1.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <db/SqlText.h>
#include <gtest/gtest.h>
#include <ui/Handlers.h>

namespace {

const QString kLost =
    QStringLiteral("Связь с базой данных была потеряна. Действие не сохранено, повторите его.");

// The server ends the program's session while a user works in the menu window.
class ConnectionLossTest : public DemoShellTest {
protected:
    void endClientSession()
    {
        db::Query* control = DataModule6->Control;
        control->Close();
        control->setSQL(QStringLiteral("select pg_backend_pid() as pid"));
        control->Open();
        long long pid = control->FieldByName(QStringLiteral("pid")).asInteger();
        control->Close();
        // With a timeout of 5000 ms, pg_terminate_backend waits for the backend to exit, so the
        // next action surely meets a closed session.
        exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));
    }

    // Rows of the table that the clear-database item empties in this test: unchanged after the
    // failed attempt, zero after the retry.
    long long requests() { return number("select count(*) from mnf_app.app_doc"); }
};

TEST_F(ConnectionLossTest, ActionAfterTheLossFailsWithOneClearMessageAndTheNextOneWorks)
{
    ASSERT_GT(requests(), 0);
    signIn(QStringLiteral("brandik"), QStringLiteral("brandik1"), [&](TForm1& menu) {
        endClientSession();
        // The first trigger still asks, and is answered yes; only then does the lost session show
        // kLost.
        messages.expect(QStringLiteral("Очистить базу?"), ui::mrYes);
        messages.expect(kLost, ui::mrOk, QStringLiteral("Ошибка"));
        menu.N28->trigger();
        EXPECT_EQ(messages.shown().size(), 2u);
        EXPECT_GT(requests(), 0);

        // The retry shows only its question, making three messages in all.
        messages.expect(QStringLiteral("Очистить базу?"), ui::mrYes);
        menu.N28->trigger();
        EXPECT_EQ(requests(), 0);
        EXPECT_EQ(currentUser(), QStringLiteral("brandik"));
    });
    EXPECT_EQ(messages.shown().size(), 3u);
}

// An action of two writes in one transaction, run as every handler runs, loses the session
// after its first write.
TEST_F(ConnectionLossTest, LossInsideAnActionsTransactionKeepsNothingOfIt)
{
    // sessionEnds chooses whether the session dies between the two inserts of the same
    // transaction.
    auto addPositions = [this](bool sessionEnds) {
        ui::guarded([&] {
            db::Transaction tx(*DataModule6->ADO_DB);
            DataModule6->execute(
                QStringLiteral("insert into hrms_staffpos.staffpos(s_caption) values (%1)")
                    .arg(db::quoted(QStringLiteral("Резчик"))));
            if (sessionEnds)
                endClientSession();
            DataModule6->execute(
                QStringLiteral("insert into hrms_staffpos.staffpos(s_caption) values (%1)")
                    .arg(db::quoted(QStringLiteral("Гибщик"))));
            tx.commit();
        });
    };
    auto saved = [this] {
        return number("select count(*) from hrms_staffpos.staffpos "
                      "where s_caption in ('Резчик', 'Гибщик')");
    };
    signIn(QStringLiteral("sklad"), QStringLiteral("sklad1"), [&](TForm1&) {
        messages.expect(kLost, ui::mrOk, QStringLiteral("Ошибка"));
        addPositions(true);
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(saved(), 0);
        // After the failure the connection is no longer in a transaction, so the next action
        // starts a fresh one.
        EXPECT_FALSE(DataModule6->ADO_DB->inTransaction());

        addPositions(false);
        EXPECT_EQ(saved(), 2);
        EXPECT_EQ(currentUser(), QStringLiteral("sklad"));
    });
    EXPECT_EQ(messages.shown().size(), 1u);
}

}  // namespace
