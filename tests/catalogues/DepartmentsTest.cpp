#include "Gestures.h"

#include <AppFixture.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <app/TForm1.h>
#include <catalogues/TForm26.h>
#include <catalogues/TForm27.h>
#include <catalogues/TForm30.h>
#include <catalogues/TForm31.h>
#include <data/TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/SearchBox.h>

namespace {

const QString kFillAll = QStringLiteral("Все поля должны быть заполнены!");

struct DepartmentKind {
    const char* name;
    int comboIndex;  // -1: "Склад" left unticked
    int type;
    const char* typeCaption;
};

}  // namespace

class DepartmentsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        exec("insert into cmn_department.department(s_caption, s_description, id_parent, type, "
             "s_type) values ('Администрация', 'Офис', 0, -1, ''), ('Механический цех', '', 0, "
             "-1, ''), ('Склад сырья', '', 0, 2, 'Склад сырья')");
    }

    // Opens the list from the main menu and runs the script in it, then leaves by "Выход".
    void inDepartments(std::function<void(TForm30&)> script)
    {
        modals.expect<TForm30>("Form30", [script](TForm30& f) {
            script(f);
            f.Button4->click();
        });
        Form1->N19Click();
    }

    QStringList names() { return columnTexts(*Form30->DBGrid1, "s_caption"); }
};

// Each choice of the editor writes its kind, and editing the department shows that choice
// again and keeps it when saved unchanged.
TEST_F(DepartmentsTest, KindChosenInEditorIsWrittenAndShownBack)
{
    const DepartmentKind kinds[] = {
        {"Отдел кадров", -1, -1, ""},
        {"Склад ГП-2", 0, 0, "Склад ГП"},
        {"Склад заготовок-2", 1, 1, "Склад заготовок"},
        {"Склад сырья-2", 2, 2, "Склад сырья"},
    };
    for (const DepartmentKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        inDepartments([&](TForm30& list) {
            modals.expect<TForm31>("Form31", [&](TForm31& f) {
                EXPECT_FALSE(f.CheckBox1->isChecked());
                EXPECT_FALSE(f.type_combo->isEnabled());
                gestures::typeOver(f.Edit1, QString::fromUtf8(kind.name));
                if (kind.comboIndex >= 0) {
                    f.CheckBox1->click();
                    EXPECT_EQ(f.type_combo->currentText(), QStringLiteral("Склад ГП"));
                    EXPECT_TRUE(f.type_combo->isEnabled() && f.Label3->isEnabled());
                    gestures::choose(f.type_combo, QString::fromUtf8(kind.typeCaption));
                }
                f.Button1->click();
            });
            list.Button5->click();
            ASSERT_TRUE(DataModule6->department->Locate("s_caption", kind.name));
            EXPECT_EQ(list.DBGrid1->cellText(list.DBGrid1->currentIndex().row(), "s_type"),
                      QString::fromUtf8(kind.typeCaption));
            modals.expect<TForm31>("Form31", [&](TForm31& f) {
                EXPECT_EQ(f.CheckBox1->isChecked(), kind.type >= 0);
                EXPECT_EQ(f.type_combo->isEnabled(), kind.type >= 0);
                EXPECT_EQ(f.type_combo->currentIndex(), kind.comboIndex);
                f.Button1->click();
            });
            list.Button2->click();
        });
        QString where = QStringLiteral(" from cmn_department.department where s_caption='%1'")
                            .arg(QString::fromUtf8(kind.name));
        EXPECT_EQ(number("select type" + where), kind.type);
        EXPECT_EQ(scalar("select s_type" + where), QString::fromUtf8(kind.typeCaption));
        EXPECT_EQ(number("select id_parent" + where), 0);
    }
}

TEST_F(DepartmentsTest, UntickingWarehouseClearsTheKind)
{
    inDepartments([&](TForm30& list) {
        ASSERT_TRUE(DataModule6->department->Locate("s_caption", "Склад сырья"));
        modals.expect<TForm31>("Form31", [](TForm31& f) {
            EXPECT_EQ(f.type_combo->currentText(), QStringLiteral("Склад сырья"));
            f.CheckBox1->click();
            EXPECT_EQ(f.type_combo->currentIndex(), -1);
            EXPECT_FALSE(f.type_combo->isEnabled());
            f.Button1->click();
        });
        list.Button2->click();
    });
    EXPECT_EQ(scalar("select type || '|' || s_type from cmn_department.department "
                     "where s_caption='Склад сырья'"),
              "-1|");
}

// Names are trimmed, keep quotes and Cyrillic, and the parent chosen is the one written.
TEST_F(DepartmentsTest, EditKeepsTypedTextParentAndTheCurrentRow)
{
    inDepartments([&](TForm30& list) {
        ASSERT_TRUE(DataModule6->department->Locate("s_caption", "Механический цех"));
        int recNo = DataModule6->department->RecNo();
        modals.expect<TForm31>("Form31", [](TForm31& f) {
            EXPECT_EQ(f.Edit1->text(), QStringLiteral("Механический цех"));
            gestures::typeOver(f.Edit1, QStringLiteral("  Механический цех «Д'Артаньян»  "));
            gestures::typeOver(f.Edit2, QStringLiteral(" 'резка'; drop table x; -- "));
            gestures::choose(f.p_department, QStringLiteral("Администрация"));
            f.Button1->click();
        });
        list.Button2->click();
        EXPECT_EQ(DataModule6->department->RecNo(), recNo);
        EXPECT_EQ(list.DBGrid1->currentIndex().row() + 1, recNo);
        EXPECT_EQ(DataModule6->department->FieldByName("s_parent").asString(),
                  QStringLiteral("Администрация"));
    });
    EXPECT_EQ(scalar("select s_caption || '|' || s_description from cmn_department.department "
                     "where id_parent=(select id from cmn_department.department "
                     "where s_caption='Администрация')"),
              QStringLiteral("Механический цех «Д'Артаньян»|'резка'; drop table x; --"));
}

TEST_F(DepartmentsTest, EditorRefusesEmptyOrTooLongName)
{
    long long before = number("select count(*) from cmn_department.department");
    inDepartments([&](TForm30& list) {
        messages.expect(kFillAll, ui::mrOk, QStringLiteral("Ошибка"));
        messages.expect(QStringLiteral("Поле «Наименование» длиннее 254 символов!"), ui::mrOk,
                        QStringLiteral("Ошибка"));
        modals.expect<TForm31>("Form31", [](TForm31& f) {
            gestures::typeOver(f.Edit1, QStringLiteral("   "));
            f.Button1->click();
            EXPECT_TRUE(f.isVisible());
            gestures::typeOver(f.Edit1, QString(255, QChar(0x0416)));
            f.Button1->click();
            EXPECT_TRUE(f.isVisible());
            f.Button2->click();
        });
        list.Button5->click();
    });
    EXPECT_EQ(number("select count(*) from cmn_department.department"), before);
}

TEST_F(DepartmentsTest, SearchFiltersByNamePrefixAndArrowsMoveTheList)
{
    inDepartments([&](TForm30& list) {
        gestures::type(list.Edit1, QStringLiteral("Ме"));
        EXPECT_EQ(names(), QStringList{QStringLiteral("Механический цех")});
        gestures::erase(list.Edit1);
        EXPECT_EQ(names().size(), 4);
        DataModule6->department->First();
        QTest::keyClick(list.Edit1, Qt::Key_Down);
        EXPECT_EQ(DataModule6->department->RecNo(), 2);
        gestures::type(list.Edit1, QStringLiteral("Скл"));
    });
    // The next window that opens the shared list sees it whole.
    DataModule6->department->Open();
    EXPECT_EQ(DataModule6->department->RecordCount(), 4);
    DataModule6->department->Close();
}

TEST_F(DepartmentsTest, DeleteAsksAndKeepsTheRowNumber)
{
    inDepartments([&](TForm30& list) {
        ASSERT_TRUE(DataModule6->department->Locate("s_caption", "Механический цех"));
        messages.expect(QStringLiteral("Удалить строку?"), ui::mrNo, QStringLiteral("Удаление"));
        list.Button3->click();
        EXPECT_EQ(names().size(), 4);
        messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
        list.Button3->click();
        EXPECT_EQ(names(),
                  (QStringList{QStringLiteral("Администрация"), QStringLiteral("Не выбрано"),
                               QStringLiteral("Склад сырья")}));
        EXPECT_EQ(DataModule6->department->RecNo(), 2);
    });
    EXPECT_EQ(number("select count(*) from cmn_department.department "
                     "where s_caption='Механический цех'"),
              0);
}

class DemoDepartmentsTest : public DemoAppTest {};

// A department that persons, positions, stock or child departments point at stays.
TEST_F(DemoDepartmentsTest, DepartmentInUseIsRefusedAndTheListStays)
{
    const char* used[] = {"Производственный цех", "Склад сырья", "Администрация"};
    for (const char* name : used) {
        SCOPED_TRACE(name);
        modals.expect<TForm30>("Form30", [&](TForm30& list) {
            QStringList before = columnTexts(*list.DBGrid1, "s_caption");
            ASSERT_TRUE(DataModule6->department->Locate("s_caption", name));
            int recNo = DataModule6->department->RecNo();
            messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
            messages.expect(QStringLiteral("Подразделение нельзя удалить: на него ссылаются "
                                           "подразделения, работники, должности, склады или "
                                           "документы."),
                            ui::mrOk, QStringLiteral("Ошибка"));
            list.Button3->click();
            EXPECT_EQ(columnTexts(*list.DBGrid1, "s_caption"), before);
            EXPECT_EQ(DataModule6->department->RecNo(), recNo);
            list.Button4->click();
        });
        Form1->N19Click();
        EXPECT_EQ(number(QStringLiteral("select count(*) from cmn_department.department "
                                        "where s_caption='%1'")
                             .arg(name)),
                  1);
    }
}

class PositionsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        exec("insert into cmn_department.department(s_caption, id_parent) "
             "values ('Механический цех', 0)");
        exec("insert into hrms_staffpos.staffpos(s_caption, s_description, id_department) "
             "values ('Токарь', 'Разряд 5', 0), ('Сварщик', '', 0)");
    }

    void inPositions(std::function<void(TForm26&)> script)
    {
        modals.expect<TForm26>("Form26", [script](TForm26& f) {
            script(f);
            f.Button4->click();
        });
        Form1->N8Click();
    }
};

TEST_F(PositionsTest, AddEditAndSearchPositions)
{
    inPositions([&](TForm26& list) {
        modals.expect<TForm27>("Form27", [](TForm27& f) {
            EXPECT_TRUE(f.Edit1->text().isEmpty());
            gestures::typeOver(f.Edit1, QStringLiteral(" Маляр «RAL» "));
            gestures::choose(f.p_department, QStringLiteral("Механический цех"));
            f.Button1->click();
        });
        list.Button1->click();
        EXPECT_EQ(columnTexts(*list.DBGrid1, "s_caption"),
                  (QStringList{QStringLiteral("Маляр «RAL»"), QStringLiteral("Сварщик"),
                               QStringLiteral("Токарь")}));
        EXPECT_EQ(columnTexts(*list.DBGrid1, "s_dep").first(), QStringLiteral("Механический цех"));

        gestures::type(list.Edit1, QStringLiteral("То"));
        ASSERT_EQ(columnTexts(*list.DBGrid1, "s_caption"), QStringList{QStringLiteral("Токарь")});
        modals.expect<TForm27>("Form27", [](TForm27& f) {
            EXPECT_EQ(f.Edit2->text(), QStringLiteral("Разряд 5"));
            EXPECT_EQ(f.p_department->KeyValue(), 0);
            gestures::typeOver(f.Edit2, QStringLiteral("Разряд 6"));
            f.Button1->click();
        });
        emit list.DBGrid1->rowDoubleClicked();
        EXPECT_FALSE(Form27->cb_department->Active());
    });
    EXPECT_EQ(scalar("select s_description from hrms_staffpos.staffpos where s_caption='Токарь'"),
              "Разряд 6");
    EXPECT_EQ(scalar("select d.s_caption from hrms_staffpos.staffpos s join "
                     "cmn_department.department d on d.id=s.id_department "
                     "where s.s_caption='Маляр «RAL»'"),
              "Механический цех");
}

TEST_F(PositionsTest, PositionOfAnEmployeeIsNotDeleted)
{
    exec("insert into cmn_contractor.person(s_caption, id_staffpos, id_department, id_role) "
         "select 'Петров П. П.', id, 0, (select min(id) from adm_role.roles) "
         "from hrms_staffpos.staffpos where s_caption='Токарь'");
    inPositions([&](TForm26& list) {
        messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
        messages.expect(QStringLiteral("Должность нельзя удалить: она указана у работников."));
        ASSERT_TRUE(DataModule6->staffpos->Locate("s_caption", "Токарь"));
        list.Button3->click();
        messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
        ASSERT_TRUE(DataModule6->staffpos->Locate("s_caption", "Сварщик"));
        list.Button3->click();
        EXPECT_EQ(columnTexts(*list.DBGrid1, "s_caption"), QStringList{QStringLiteral("Токарь")});
    });
}
