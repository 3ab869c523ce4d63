// An editor open on a row while another workstation changes or deletes it: saving says so,
// and writes over the change only when the user says yes.
#include "AppFixture.h"
#include "Gestures.h"

#include <catalogues/TForm58.h>
#include <processes/TForm9.h>

#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>

namespace {

class RowChangedMeanwhileTest : public DemoAppTest {
protected:
    qint64 roleId() { return number("select id from adm_role.roles where s_name = 'worker'"); }
    qint64 typeId() { return number("select min(id) from mnf_operation.operation_type"); }
};

const QString kChanged = QStringLiteral(
    "Запись изменена на другом рабочем месте, пока была открыта. Записать ваши изменения "
    "поверх?");
const QString kDeleted = QStringLiteral(
    "Запись удалена на другом рабочем месте, пока была открыта. Ничего не записано.");

TEST_F(RowChangedMeanwhileTest, SavingAsksBeforeWritingOverAnotherWorkstationsChange)
{
    struct Case {
        const char* name;
        int answer;
        QString caption;  // the role's caption afterwards
        bool editorOpen;
    };
    for (const Case& c : {Case{"kept theirs", ui::mrNo, "Рабочий цеха", true},
                          Case{"wrote mine", ui::mrYes, "Рабочий (мой)", false}}) {
        SCOPED_TRACE(c.name);
        exec("update adm_role.roles set s_caption = 'Рабочий' where s_name = 'worker'");
        modals.expect<TForm58>("Form58", [&](TForm58& editor) {
            exec("update adm_role.roles set s_caption = 'Рабочий цеха' where s_name = 'worker'");
            gestures::typeOver(editor.Edit2, QStringLiteral("Рабочий (мой)"));
            messages.expect(kChanged, c.answer, "Внимание");
            editor.Button5->click();
            EXPECT_EQ(editor.isVisible(), c.editorOpen);
            if (editor.isVisible())
                editor.Button4->click();
        });
        Form58->openExisting({roleId(), QStringLiteral("Рабочий"), QStringLiteral("worker"), true});
        EXPECT_EQ(scalar("select s_caption from adm_role.roles where s_name = 'worker'"),
                  c.caption);
    }
}

TEST_F(RowChangedMeanwhileTest, ARowDeletedMeanwhileIsNotWrittenAgain)
{
    exec("insert into mnf_operation.operation_type(s_caption, s_description) values "
         "('Зачистка', '')");
    const qint64 id = number("select id from mnf_operation.operation_type where s_caption = "
                             "'Зачистка'");
    modals.expect<TForm9>("Form9", [&](TForm9& editor) {
        exec(QStringLiteral("delete from mnf_operation.operation_type where id = %1").arg(id));
        gestures::typeOver(editor.Edit1, QStringLiteral("Зачистка швов"));
        messages.expect(kDeleted, ui::mrOk, "Ошибка");
        editor.Button1->click();
        editor.Button2->click();
    });
    EXPECT_FALSE(Form9->openExisting(id, QStringLiteral("Зачистка"), {}));
    EXPECT_EQ(number("select count(*) from mnf_operation.operation_type where s_caption like "
                     "'Зачистка%'"),
              0);
}

// Saving a row nobody else touched asks nothing.
TEST_F(RowChangedMeanwhileTest, AnUntouchedRowIsSavedWithoutAQuestion)
{
    modals.expect<TForm9>("Form9", [&](TForm9& editor) {
        gestures::typeOver(editor.Edit1, QStringLiteral("Резка"));
        editor.Button1->click();
    });
    EXPECT_TRUE(Form9->openExisting(typeId(), QStringLiteral("Старое"), {}));
    EXPECT_EQ(scalar(QStringLiteral("select s_caption from mnf_operation.operation_type where "
                                    "id = %1")
                         .arg(typeId())),
              "Резка");
}

}  // namespace
