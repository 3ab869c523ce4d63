#include "AppFixture.h"
#include "Gestures.h"

#include "TForm1.h"
#include "TForm28.h"
#include "TForm29.h"
#include "TForm3.h"
#include "TForm7.h"

#include <QPushButton>
#include <TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>
#include <ui/SearchBox.h>

namespace {

class ItemCatalogueTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        DataModule6->decimal_separator = QStringLiteral(".");
    }

    // The item list as the main menu opens it.
    void inItemList(std::function<void(TForm3&)> script)
    {
        modals.expect<TForm3>("Form3", std::move(script));
        Form1->N3Click();
    }

    // A new item as typed into the item editor: name, type 0, unit "шт" and one number box.
    void addItem(const QString& marka, ui::NumberBox* TForm7::*box, const QString& typed)
    {
        inItemList([&](TForm3& list) {
            modals.expect<TForm7>("Form7", [&](TForm7& editor) {
                gestures::type(editor.Edit1, marka);
                editor.cb_operation_state->setKeyValue(0);
                editor.cb_msm->setKeyValue(4);
                gestures::type(editor.*box, typed);
                editor.Button1->click();
            });
            list.Button1->click();
            list.Button8->click();
        });
    }
};

TEST_F(ItemCatalogueTest, PaintedFlagFollowsPaintConsumption)
{
    struct Case {
        QString typed;
        bool painted;
        QString mark;
    };
    int n = 0;
    for (const Case& c : {Case{"", false, ""}, Case{"0", false, ""}, Case{"0,5", true, "+"},
                          Case{"0.5", true, "+"}, Case{",25", true, "+"}}) {
        QString marka = QStringLiteral("Деталь %1").arg(++n);
        addItem(marka, &TForm7::Edit5, c.typed);
        QString where = " from cmn_inventory_items.inventory_items where marka='" + marka + "'";
        EXPECT_EQ(scalar("select ral::int" + where), c.painted ? "1" : "0") << n;
        EXPECT_EQ(scalar("select (ral_cons * 100)::int" + where),
                  c.painted ? (c.typed.contains("25") ? "25" : "50") : "0");
        inItemList([&](TForm3& list) {
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", marka));
            EXPECT_EQ(list.DBGridEh1->cellText(list.DBGridEh1->currentIndex().row(), "s_ral"),
                      c.mark);
            list.Button8->click();
        });
    }
}

TEST_F(ItemCatalogueTest, TextThatIsNotANumberIsRefusedAndNothingWritten)
{
    long long before = number("select count(*) from cmn_inventory_items.inventory_items");
    inItemList([&](TForm3& list) {
        modals.expect<TForm7>("Form7", [&](TForm7& editor) {
            gestures::type(editor.Edit1, "Уголок 50");
            editor.cb_operation_state->setKeyValue(0);
            editor.cb_msm->setKeyValue(4);
            gestures::type(editor.Edit3, "1.2.3");
            messages.expect("В поле «Длина (мм)» должно быть число, а не «1.2.3».", ui::mrOk,
                            "Ошибка");
            editor.Button1->click();
            EXPECT_TRUE(editor.isVisible()) << "the editor stays open";

            editor.Edit3->setText("120");
            editor.cb_msm->setKeyValue(-1);
            messages.expect("Выберите тип ТМЦ и единицу измерения!", ui::mrOk, "Ошибка");
            editor.Button1->click();

            editor.Edit1->clear();
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            editor.Button1->click();
            editor.Button2->click();
        });
        list.Button1->click();
        list.Button8->click();
    });
    EXPECT_EQ(number("select count(*) from cmn_inventory_items.inventory_items"), before);
}

TEST_F(ItemCatalogueTest, EditorShowsTheItemAndSavesItInPlace)
{
    inItemList([&](TForm3& list) {
        db::Query* items = DataModule6->inventory_items;
        ASSERT_TRUE(items->Locate("marka", QStringLiteral("Стойка С-40")));
        int recNo = items->RecNo();
        modals.expect<TForm7>("Form7", [&](TForm7& editor) {
            EXPECT_EQ(editor.Tag, 2);
            EXPECT_EQ(editor.Edit1->text(), QStringLiteral("Стойка С-40"));
            EXPECT_EQ(editor.Edit2->text(), "1,5");
            EXPECT_EQ(editor.Edit3->text(), "1500");
            EXPECT_EQ(editor.Edit5->text(), "0,06");
            EXPECT_EQ(editor.cb_operation_state->Text(), QStringLiteral("Продукция"));
            EXPECT_EQ(editor.cb_msm->Text(), QStringLiteral("шт"));
            editor.Edit2->setText("1,75");
            editor.Edit1->setText(QStringLiteral("Стойка С-40 'усиленная'"));
            editor.Button1->click();
        });
        gestures::doubleClickCurrentRow(*list.DBGridEh1);
        EXPECT_EQ(items->RecNo(), recNo);
        EXPECT_EQ(items->Sort(), "marka, s_nom ASC");
        list.Button8->click();
    });
    EXPECT_EQ(scalar("select (massa * 100)::int || ' ' || ral::int from "
                     "cmn_inventory_items.inventory_items "
                     "where marka='Стойка С-40 ''усиленная'''"),
              "175 1");
}

TEST_F(ItemCatalogueTest, SearchFindsTheTextAnywhereInTheName)
{
    inItemList([&](TForm3& list) {
        gestures::type(list.Edit1, "40");
        QStringList found = columnTexts(*list.DBGridEh1, "marka");
        EXPECT_EQ(found, QStringList({QStringLiteral("Стойка С-40"),
                                      QStringLiteral("Труба профильная 40х20х2")}));
        list.Edit1->clear();
        EXPECT_EQ(list.DBGridEh1->visibleRowCount(), 12);
        list.Button8->click();
    });
}

TEST_F(ItemCatalogueTest, TitleClicksToggleTheOrder)
{
    struct Case {
        const char* title;
        int clicks;
        QString sort;
        QString first;
    };
    const Case cases[] = {
        {"Наименование", 1, "marka DESC, s_nom ASC", "Труба профильная 40х20х2"},
        {"Наименование", 2, "marka, s_nom ASC", "RAL 3020 Красный"},
        {"Наименование", 3, "marka DESC, s_nom ASC", "Труба профильная 40х20х2"},
        {"Вид номенклатуры", 1, "s_nom DESC, marka ASC", "Круг ст45 ф20"},
        {"Вид номенклатуры", 2, "s_nom, marka ASC", "Втулка ВТ-20"},
        {"Себес.", 1, "marka, s_nom ASC", "RAL 3020 Красный"},
    };
    for (const Case& c : cases) {
        inItemList([&](TForm3& list) {
            for (int i = 0; i < c.clicks; ++i)
                gestures::clickTitle(*list.DBGridEh1, QString::fromUtf8(c.title));
            EXPECT_EQ(DataModule6->inventory_items->Sort(), c.sort) << c.title << c.clicks;
            EXPECT_EQ(list.DBGridEh1->cellText(0, "marka"), c.first) << c.title << c.clicks;
            list.Button8->click();
        });
    }
}

TEST_F(ItemCatalogueTest, DeletingAsksFirstAndKeepsAnItemInUse)
{
    exec("insert into cmn_inventory_items.inventory_items(marka, id_msm) values ('Лишний', 4)");
    inItemList([&](TForm3& list) {
        db::Query* items = DataModule6->inventory_items;
        ASSERT_TRUE(items->Locate("marka", QStringLiteral("Лишний")));
        messages.expect("Удалить строку?", ui::mrNo, "Удаление");
        list.Button3->click();
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        list.Button3->click();
        EXPECT_FALSE(columnTexts(*list.DBGridEh1, "marka").contains("Лишний"));

        ASSERT_TRUE(items->Locate("marka", QStringLiteral("Стойка С-40")));
        messages.expect("Удалить строку?", ui::mrYes);
        messages.expect(QString()); // the database refuses: the item has a process
        list.Button3->click();
        EXPECT_TRUE(columnTexts(*list.DBGridEh1, "marka").contains("Стойка С-40"));
        list.Button8->click();
    });
    EXPECT_EQ(number("select count(*) from cmn_inventory_items.inventory_items "
                     "where marka in ('Лишний', 'Стойка С-40')"),
              1);
}

TEST_F(ItemCatalogueTest, KindListSearchesEditsAndListsTheKindsItems)
{
    qint64 rawStore =
        number("select id from cmn_department.department where s_caption='Склад сырья'");
    modals.expect<TForm28>("Form28", [&](TForm28& kinds) {
        gestures::type(kinds.Edit1, "За");
        EXPECT_EQ(columnTexts(*kinds.DBGridEh1, "s_caption"), QStringList{"Заготовки"});
        qint64 kind = DataModule6->nomenclature->FieldByName("id").asInteger();

        // The kind's items; a new item starts on the kind.
        modals.expect<TForm3>("Form3", [&](TForm3& list) {
            EXPECT_EQ(columnTexts(*list.DBGridEh1, "marka"),
                      QStringList{"Заготовка кронштейна КР-1"});
            modals.expect<TForm7>("Form7", [&](TForm7& editor) {
                EXPECT_EQ(editor.combo_nomenclature->KeyValue(), kind);
                editor.Button2->click();
            });
            list.Button1->click();
            list.Button8->click();
        });
        gestures::clickCell(*kinds.DBGridEh1, QString());
        EXPECT_FALSE(DataModule6->inventory_items->Filtered());
        EXPECT_EQ(Form3->kind_preset, -1);

        kinds.Edit1->clear();
        modals.expect<TForm29>("Form29", [&](TForm29& editor) {
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            editor.Button1->click();
            gestures::type(editor.Edit1, "Профиль 'гнутый'");
            editor.p_department->setKeyValue(rawStore);
            editor.Button1->click();
        });
        kinds.Button5->click();
        ASSERT_TRUE(DataModule6->nomenclature->Locate("s_caption", "Профиль 'гнутый'"));

        modals.expect<TForm29>("Form29", [&](TForm29& editor) {
            EXPECT_EQ(editor.Tag, 0);
            EXPECT_EQ(editor.p_department->KeyValue(), rawStore);
            editor.Edit1->setText("Профиль");
            editor.Button1->click();
        });
        kinds.Button2->click();
        EXPECT_EQ(DataModule6->nomenclature->FieldByName("s_caption").asString(), "Профиль");
        kinds.Button4->click();
    });
    Form1->N9Click();
    EXPECT_EQ(scalar("select id_department from cmn_inventory_items.nomenclature "
                     "where s_caption='Профиль'"),
              QString::number(rawStore));
}

TEST_F(ItemCatalogueTest, RequestLinePickNeedsAProcess)
{
    DataModule6->inventory_items->Open();
    Form3->Tag = 5;
    modals.expect<TForm3>("Form3", [&](TForm3& list) {
        db::Query* items = DataModule6->inventory_items;
        ASSERT_TRUE(items->Locate("marka", QStringLiteral("Лист г/к 3 мм ст3")));
        messages.expect("Техпроцесс не найден!", ui::mrOk, "Ошибка");
        list.Button2->click();
        EXPECT_TRUE(list.isVisible());
        ASSERT_TRUE(items->Locate("marka", QStringLiteral("Стойка С-40")));
        list.Button2->click();
    });
    Form3->ShowModal();
    EXPECT_EQ(Form3->picked.id,
              number("select id from cmn_inventory_items.inventory_items "
                     "where marka='Стойка С-40'"));
    EXPECT_EQ(Form3->picked.id_gds,
              number("select id from cmn_inventory_items.inventory_items "
                     "where marka='Труба профильная 40х20х2'"));
    EXPECT_EQ(Form3->picked.s_identification, QStringLiteral("шт"));
    EXPECT_EQ(Form3->picked.ral, 1);
    Form3->Tag = 0;
}

} // namespace
