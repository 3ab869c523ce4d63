#include "AppFixture.h"
#include "Gestures.h"

#include "TForm1.h"
#include "TForm8.h"
#include "TForm9.h"

#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <ui/SearchBox.h>

using gestures::type;

namespace {

class OperationTypeTest : public DemoAppTest {};

TEST_F(OperationTypeTest, SearchAddEditAndDelete)
{
    modals.expect<TForm8>("Form8", [&](TForm8& types) {
        EXPECT_EQ(types.DBGrid1->columnTitles(), QStringList({"Операции", "Описание"}));
        type(types.Edit1, "СВ");
        EXPECT_EQ(columnTexts(*types.DBGrid1, "s_caption"),
                  QStringList({"СВАРКА", "СВЕРЛЕНИЕ"}));
        types.Edit1->clear();

        modals.expect<TForm9>("Form9", [&](TForm9& editor) {
            EXPECT_EQ(editor.Caption(), "Ведение оераций");
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            editor.Button1->click();
            type(editor.Edit1, " ШЛИФОВКА ");
            editor.Edit2->setText("Снятие заусенцев 'вручную'");
            editor.Button1->click();
        });
        types.Button1->click();
        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "ШЛИФОВКА"));

        modals.expect<TForm9>("Form9", [&](TForm9& editor) {
            EXPECT_EQ(editor.Edit2->text(), "Снятие заусенцев 'вручную'");
            editor.Edit1->setText("ЗАЧИСТКА");
            editor.Button1->click();
        });
        gestures::doubleClickCurrentRow(*types.DBGrid1);
        EXPECT_TRUE(columnTexts(*types.DBGrid1, "s_caption").contains("ЗАЧИСТКА"));

        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "ЗАЧИСТКА"));

        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        types.Button3->click();
        EXPECT_FALSE(columnTexts(*types.DBGrid1, "s_caption").contains("ЗАЧИСТКА"));

        // A type that operations use stays; the database says why.
        ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "РЕЗКА"));
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        messages.expect(QString());
        types.Button3->click();
        EXPECT_TRUE(columnTexts(*types.DBGrid1, "s_caption").contains("РЕЗКА"));
        types.Button4->click();
    });
    Form1->N6Click();
    EXPECT_EQ(number("select count(*) from mnf_operation.operation_type "
                     "where s_caption in ('ШЛИФОВКА', 'ЗАЧИСТКА')"),
              0);
    EXPECT_FALSE(DataModule6->operation_type->Active());
}

} // namespace
