/*
 * Drives the item catalogue (the TForm3 list with the TForm7 editor) and the kind catalogue (the
 * TForm28 list with the TForm29 editor) against the demo database. Windows are opened from
 * main-menu handlers, or through TForm3::pick, which callers use to get a PickedItem. Scripts and
 * expected message boxes are queued before the call that opens the window. All these windows share
 * DataModule6->inventory_items, so after each pick, including one that throws, expectListGivenBack
 * checks that the query is back as the menu left it: same SQL, closed, unfiltered, Tag 0, editing
 * buttons shown and search empty. The delete tests check that any row naming an item or a kind
 * keeps it.
 */
#include "AppFixture.h"
#include "Gestures.h"

#include <app/TForm1.h>
#include <catalogues/TForm28.h>
#include <catalogues/TForm29.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm7.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <optional>
#include <stdexcept>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>
#include <ui/SearchBox.h>

namespace {

// Refusal text expected whenever a delete meets an item that other rows still name; shared by the
// item-delete tests.
const QString kItemInUse = QStringLiteral("ТМЦ нельзя удалить: оно указано в техпроцессах, "
                                          "заявках, складских документах, остатках, закупках "
                                          "или работах.");

class ItemCatalogueTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        // Set on the shared data module before every test. The painted-flag cases still show that
        // both a comma and a dot are taken as the decimal mark.
        DataModule6->decimal_separator = QStringLiteral(".");
    }

    // The item list as the main menu opens it.
    void inItemList(std::function<void(TForm3&)> script)
    {
        modals.expect<TForm3>("Form3", std::move(script));
        Form1->N3Click();
    }

    qint64 itemId(const QString& marka)
    {
        // The mark is spliced into the quoted literal as it stands; callers pass only marks the
        // tests themselves chose.
        return number("select id from cmn_inventory_items.inventory_items where marka='" + marka
                      + "'");
    }

    // A caller's pick: the list shown in the mode, the script choosing or not.
    std::optional<PickedItem> pickIn(TForm3::PickMode mode, std::function<void(TForm3&)> script)
    {
        // The script must be queued before pick runs, because pick shows the list modally and only
        // returns after the script has ended it.
        modals.expect<TForm3>("Form3", std::move(script));
        return Form3->pick(mode);
    }

    // The item list as every caller finds it, however the last pick ended.
    void expectListGivenBack(const QString& sql)
    {
        // The query's SQL is compared with the text saved before any pick, so a mode's filtering
        // left in the SQL text shows up here.
        db::Query* items = DataModule6->inventory_items;
        EXPECT_EQ(items->sqlText(), sql);
        EXPECT_FALSE(items->Active());
        EXPECT_FALSE(items->Filtered());
        EXPECT_EQ(Form3->Tag, 0);
        EXPECT_FALSE(Form3->Button1->isHidden());
        EXPECT_FALSE(Form3->Button3->isHidden());
        EXPECT_EQ(Form3->Button2->text(), "Изменить");
        EXPECT_TRUE(Form3->Button2->isDefault());
        EXPECT_EQ(Form3->Edit1->text(), "");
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
    // A nonzero consumption marks the item painted. Empty text and "0" leave it unpainted. "0,5"
    // and "0.5" both store 0.5, which reads back as 50 after the ×100 cast, and ",25" stores 0.25,
    // which reads back as 25.
    struct Case {
        QString typed;
        bool painted;
        QString mark;
    };
    int n = 0;
    for (const Case& c : {Case{"", false, ""}, Case{"0", false, ""}, Case{"0,5", true, "+"},
                          Case{"0.5", true, "+"}, Case{",25", true, "+"}}) {
        // ++n gives each case a mark of its own, so each lookup by mark finds only that case's
        // row.
        QString marka = QStringLiteral("Деталь %1").arg(++n);
        addItem(marka, &TForm7::Edit5, c.typed);
        QString where = " from cmn_inventory_items.inventory_items where marka='" + marka + "'";
        EXPECT_EQ(scalar("select ral::int" + where), c.painted ? "1" : "0") << n;
        EXPECT_EQ(scalar("select (ral_cons * 100)::int" + where),
                  c.painted ? (c.typed.contains("25") ? "25" : "50") : "0");
        inItemList([&](TForm3& list) {
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", marka));
            // The list's s_ral column shows "+" for a painted item and nothing otherwise.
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
            // The refusal names the field and quotes the rejected text.
            gestures::type(editor.Edit3, "1.2.3");
            messages.expect("В поле «Длина (мм)» должно быть число, а не «1.2.3».", ui::mrOk,
                            "Ошибка");
            editor.Button1->click();
            EXPECT_TRUE(editor.isVisible()) << "the editor stays open";

            gestures::typeOver(editor.Edit3, "120");
            editor.cb_msm->setKeyValue(-1);
            // The number is now valid, so the missing unit is the only fault left.
            messages.expect("Выберите тип ТМЦ и единицу измерения!", ui::mrOk, "Ошибка");
            editor.Button1->click();

            gestures::erase(editor.Edit1);
            // With the name empty and the unit still unset, the fill-all message is the one shown.
            // The emptiness check therefore runs before the type-and-unit check.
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
            // Tag 2 is the mode this editor is opened with for an existing row. The number boxes
            // show their decimals with a comma.
            EXPECT_EQ(editor.Tag, 2);
            EXPECT_EQ(editor.Edit1->text(), QStringLiteral("Стойка С-40"));
            EXPECT_EQ(editor.Edit2->text(), "1,5");
            EXPECT_EQ(editor.Edit3->text(), "1500");
            EXPECT_EQ(editor.Edit5->text(), "0,06");
            EXPECT_EQ(editor.cb_operation_state->Text(), QStringLiteral("Продукция"));
            EXPECT_EQ(editor.cb_msm->Text(), QStringLiteral("шт"));
            gestures::typeOver(editor.Edit2, "1,75");
            gestures::typeOver(editor.Edit1, QStringLiteral("Стойка С-40 'усиленная'"));
            editor.Button1->click();
        });
        gestures::doubleClickCurrentRow(*list.DBGridEh1);
        EXPECT_EQ(items->RecNo(), recNo);
        // Saving keeps both the current record and the default sort.
        EXPECT_EQ(items->Sort(), "marka, s_nom ASC");
        list.Button8->click();
    });
    // The new mass 1,75 reads back as 175 after the ×100 cast. ral stays 1 because the paint
    // consumption of 0,06 was left as it was.
    EXPECT_EQ(scalar("select (massa * 100)::int || ' ' || ral::int from "
                     "cmn_inventory_items.inventory_items "
                     "where marka='Стойка С-40 ''усиленная'''"),
              "175 1");
}

TEST_F(ItemCatalogueTest, AnItemDeletedWhileItIsEditedIsNotWrittenBack)
{
    exec("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, massa) values "
         "('Пластина П-1', 0, 4, 2)");
    const long long before = number("select count(*) from cmn_inventory_items.inventory_items");
    inItemList([&](TForm3& list) {
        ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", QStringLiteral("Пластина П-1")));
        modals.expect<TForm7>("Form7", [&](TForm7& editor) {
            // The row is removed behind the open editor, so the save that follows finds nothing to
            // update.
            exec("delete from cmn_inventory_items.inventory_items where marka = 'Пластина П-1'");
            gestures::typeOver(editor.Edit2, "3");
            messages.expect("Запись удалена на другом рабочем месте, пока была открыта. Ничего "
                            "не записано.",
                            ui::mrOk, "Ошибка");
            editor.Button1->click();
            EXPECT_TRUE(editor.isVisible()) << "the editor stays open";
            editor.Button2->click();
        });
        gestures::doubleClickCurrentRow(*list.DBGridEh1);
        list.Button8->click();
    });
    // One row fewer than before shows that the deletion stands and the save did not insert the
    // item again.
    EXPECT_EQ(number("select count(*) from cmn_inventory_items.inventory_items"), before - 1);
}

TEST_F(ItemCatalogueTest, SearchFindsTheTextAnywhereInTheName)
{
    inItemList([&](TForm3& list) {
        gestures::type(list.Edit1, "40");
        QStringList found = columnTexts(*list.DBGridEh1, "marka");
        // "40" is found in the middle of the second name as well as the first, so the search is
        // not a prefix match.
        EXPECT_EQ(found,
                  QStringList(
                      {QStringLiteral("Стойка С-40"), QStringLiteral("Труба профильная 40х20х2")}));
        gestures::erase(list.Edit1);
        // 12 is the number of items in the demo data.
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
    // Every case opens a fresh list, so the order starts over each time. Otherwise, two clicks
    // after the first case's descending order would not give ascending. The default is marka
    // ascending, so one click on a sorted title makes it descending, and the other column is kept
    // as the secondary key. A click on "Себес." leaves the default order, so that column does not
    // sort.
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
        // Answering no leaves the row in place; only the second, confirmed click deletes it.
        messages.expect("Удалить строку?", ui::mrNo, "Удаление");
        list.Button3->click();
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        list.Button3->click();
        EXPECT_FALSE(columnTexts(*list.DBGridEh1, "marka").contains("Лишний"));

        ASSERT_TRUE(items->Locate("marka", QStringLiteral("Стойка С-40")));
        messages.expect("Удалить строку?", ui::mrYes);
        // This item is named by demo rows, so its delete is refused after the confirmation.
        messages.expect(kItemInUse, ui::mrOk, "Ошибка");
        list.Button3->click();
        EXPECT_TRUE(columnTexts(*list.DBGridEh1, "marka").contains("Стойка С-40"));
        list.Button8->click();
    });
    // A count of 1 means the unused row is gone and the row in use is still there.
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
        // The id of the kind found by the search; the new-item editor below must start on it.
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
        // Opening the kind's items filters the shared item query. Once that list is closed, the
        // filter must be gone.
        gestures::clickCellButton(*kinds.DBGridEh1, QString());
        EXPECT_FALSE(DataModule6->inventory_items->Filtered());

        gestures::erase(kinds.Edit1);
        modals.expect<TForm29>("Form29", [&](TForm29& editor) {
            // Saving a kind with no name is refused and leaves the editor open; the second save,
            // with a name and a store, succeeds.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            editor.Button1->click();
            gestures::type(editor.Edit1, "Профиль 'гнутый'");
            editor.p_department->setKeyValue(rawStore);
            editor.Button1->click();
        });
        kinds.Button5->click();
        ASSERT_TRUE(DataModule6->nomenclature->Locate("s_caption", "Профиль 'гнутый'"));

        modals.expect<TForm29>("Form29", [&](TForm29& editor) {
            // This editor is opened with Tag 0 to edit, and it shows the stored department.
            EXPECT_EQ(editor.Tag, 0);
            EXPECT_EQ(editor.p_department->KeyValue(), rawStore);
            gestures::typeOver(editor.Edit1, "Профиль");
            editor.Button1->click();
        });
        kinds.Button2->click();
        EXPECT_EQ(DataModule6->nomenclature->FieldByName("s_caption").asString(), "Профиль");
        kinds.Button4->click();
    });
    // The kind-list script above runs inside this menu call, which opens that list.
    Form1->N9Click();
    EXPECT_EQ(scalar("select id_department from cmn_inventory_items.nomenclature "
                     "where s_caption='Профиль'"),
              QString::number(rawStore));

    // The kind was the kind list's: the whole list's new item starts on none.
    inItemList([&](TForm3& list) {
        // Back in the whole list, all 12 rows are shown and a new item has no kind, because the
        // kind came only from the kind list's own opening of the items.
        EXPECT_EQ(list.DBGridEh1->visibleRowCount(), 12);
        modals.expect<TForm7>("Form7", [&](TForm7& editor) {
            EXPECT_EQ(editor.combo_nomenclature->KeyValue(), -1);
            editor.Button2->click();
        });
        list.Button1->click();
        list.Button8->click();
    });
}

// Every caller gets the ids it keeps; each list shows the items its caller may take.
TEST_F(ItemCatalogueTest, PicksHandTheCallerTheChosenItemsIds)
{
    struct Case {
        TForm3::PickMode mode;
        QString marka;
        QStringList absent;
        QString unit;
        int ral;
        QString material;
    };
    // Each case gives the mark to choose, marks that must not be listed in that mode, the unit,
    // the ral flag and the material's mark. An empty material means the picked id_gds is 0.
    const Case cases[] = {
        {TForm3::ForReceipt, "Лист г/к 3 мм ст3", {"Стойка С-40"}, "кг", 0, ""},
        {TForm3::ForRequestLine,
         "Стойка С-40",
         {"Лист г/к 3 мм ст3", "RAL 9005 Чёрный"},
         "шт",
         1,
         "Труба профильная 40х20х2"},
        {TForm3::ForPurchase,
         "RAL 9005 Чёрный",
         {"Стойка С-40", "Заготовка кронштейна КР-1"},
         "кг",
         0,
         ""},
        {TForm3::ForProcessProduct,
         "Кронштейн КР-1",
         {"Круг ст45 ф20"},
         "шт",
         1,
         "Заготовка кронштейна КР-1"},
        {TForm3::ForProcessMaterial, "Заготовка кронштейна КР-1", {}, "шт", 0, "Лист г/к 3 мм ст3"},
    };
    // Captured before any pick, so expectListGivenBack can compare each later state with the
    // menu's own SQL.
    const QString menuSql = DataModule6->inventory_items->sqlText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::optional<PickedItem> picked = pickIn(c.mode, [&](TForm3& list) {
            EXPECT_EQ(list.Tag, c.mode);
            EXPECT_EQ(list.Button2->text(), "Выбрать");
            EXPECT_TRUE(list.Button2->isDefault());
            EXPECT_FALSE(list.Button1->isVisible());
            EXPECT_FALSE(list.Button3->isVisible());
            QStringList listed = columnTexts(*list.DBGridEh1, "marka");
            for (const QString& missing : c.absent)
                EXPECT_FALSE(listed.contains(missing)) << missing.toStdString();
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", c.marka));
            list.Button2->click();
        });
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->id, itemId(c.marka));
        EXPECT_EQ(picked->marka, c.marka);
        EXPECT_EQ(picked->id_msm,
                  number("select id from cmn_msm.msm where s_identification='" + c.unit + "'"));
        EXPECT_EQ(picked->s_identification, c.unit);
        EXPECT_EQ(picked->ral, c.ral);
        // For the process modes and the request line, id_gds carries the material named in the
        // case; otherwise it must be 0.
        EXPECT_EQ(picked->id_gds, c.material.isEmpty() ? 0 : itemId(c.material));
        expectListGivenBack(menuSql);
    }
}

TEST_F(ItemCatalogueTest, RequestLinePickNeedsAProcessAndACancelPicksNothing)
{
    std::optional<PickedItem> picked = pickIn(TForm3::ForRequestLine, [&](TForm3& list) {
        // The search takes the place of the list's "has a process" filter.
        gestures::type(list.Edit1, "RAL 9005");
        ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", "RAL 9005 Чёрный"));
        messages.expect("Техпроцесс не найден!", ui::mrOk, "Ошибка");
        list.Button2->click();
        // The refusal leaves the list open; the cancel with Button8 that follows is what ends the
        // pick.
        EXPECT_TRUE(list.isVisible());
        list.Button8->click();
    });
    EXPECT_FALSE(picked.has_value()) << "a refusal chooses nothing";

    picked = pickIn(TForm3::ForRequestLine, [&](TForm3& list) {
        ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", "Втулка ВТ-20"));
        // A click at the current row's centre and then a double-click at the same point choose the
        // row without using Button2.
        QPoint at = list.DBGridEh1->visualRect(list.DBGridEh1->currentIndex()).center();
        QTest::mouseClick(list.DBGridEh1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.DBGridEh1->viewport(), Qt::LeftButton, {}, at);
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, itemId("Втулка ВТ-20"));

    picked = pickIn(TForm3::ForPurchase, [&](TForm3& list) {
        ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", "Круг ст45 ф20"));
        list.Button8->click();
    });
    EXPECT_FALSE(picked.has_value()) << "nor does an earlier pick's row survive a cancel";
}

TEST_F(ItemCatalogueTest, ListIsGivenBackHoweverThePickEnds)
{
    const QString menuSql = DataModule6->inventory_items->sqlText();
    // Wraps an ending so that every pick first filters the list by search. This proves the filter
    // is undone whichever way the pick ends.
    auto searchAnd = [this](std::function<void(TForm3&)> end) {
        return [this, end](TForm3& list) {
            gestures::type(list.Edit1, "Стойка");
            EXPECT_TRUE(DataModule6->inventory_items->Filtered());
            end(list);
        };
    };
    pickIn(TForm3::ForRequestLine, searchAnd([](TForm3& list) { list.Button2->click(); }));
    expectListGivenBack(menuSql);
    pickIn(TForm3::ForReceipt, searchAnd([](TForm3& list) { list.Button8->click(); }));
    expectListGivenBack(menuSql);
    pickIn(TForm3::ForPurchase, searchAnd([](TForm3& list) { list.close(); }));
    expectListGivenBack(menuSql);
    // The exception is thrown from inside the modal script after the list is hidden. It must leave
    // pick, and expectListGivenBack then checks that the list was still given back.
    modals.expect<TForm3>("Form3", searchAnd([](TForm3& list) {
                              list.hide();
                              throw std::runtime_error("связь с сервером потеряна");
                          }));
    EXPECT_THROW(Form3->pick(TForm3::ForRequestLine), std::runtime_error);
    expectListGivenBack(menuSql);

    inItemList([&](TForm3& list) {
        EXPECT_EQ(list.DBGridEh1->visibleRowCount(), 12);
        EXPECT_TRUE(list.Button1->isVisible());
        list.Button8->click();
    });
}

// Rows that name an item keep it: the lists and the journal join them.
TEST_F(ItemCatalogueTest, AnItemNamedAnywhereIsKept)
{
    struct Use {
        const char* what;
        QString naming;  // %1: the item's id
    };
    // The bracket item's id fills the main column in the uses that test a secondary column, such
    // as material or colour. This leaves the fresh item named only in that secondary column.
    const QString bracket = QString::number(itemId("Кронштейн КР-1"));
    // Each naming is a statement with %1 for the fresh item's id. The purchase-line entry runs two
    // statements: it creates a purchase document and then a line in the newest one.
    const Use uses[] = {
        {"its process",
         "insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, "
         "id_gds) values ('ТП', %1, 0)"},
        {"material of another item's process",
         "insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) values "
         "('ТП', "
             + bracket + ", %1)"},
        {"request line",
         "insert into mnf_app.app_spec(id_app_doc, id_ii, cnt) "
         "select max(id), %1, 1 from mnf_app.app_doc"},
        {"colour of a request line",
         "insert into mnf_app.app_spec(id_app_doc, id_ii, id_ral, cnt) "
         "select max(id), "
             + bracket + ", %1, 1 from mnf_app.app_doc"},
        {"material of a request line",
         "insert into mnf_app.app_spec(id_app_doc, id_ii, id_gds, cnt) "
         "select max(id), "
             + bracket + ", %1, 1 from mnf_app.app_doc"},
        {"receipt line",
         "insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds) "
         "select max(id), %1, 4, 1 from stk_stocks.stock_in"},
        {"issue line", "insert into stk_stocks.spec_out(id_gds, cnt_gds) values (%1, 1)"},
        {"stock row", "insert into stk_stocks.stock(id_stock, id_ii, count) values (0, %1, 1)"},
        {"colour of a stock row",
         "insert into stk_stocks.stock(id_stock, id_ii, id_ral, count) "
         "values (0, "
             + bracket + ", %1, 1)"},
        {"purchase line",
         "insert into stk_purchase.purchase_doc(id_person) values (0);"
         "insert into stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt) "
         "select max(id), %1, 1 from stk_purchase.purchase_doc"},
        {"work record",
         "insert into accounts_dep.smena(w_id, i_id, o_id, kol_vo) select "
         "(select min(id) from cmn_contractor.person), %1, "
         "(select min(id) from mnf_operation.operation), 1"},
    };
    int n = 0;
    for (const Use& use : uses) {
        SCOPED_TRACE(use.what);
        QString marka = QStringLiteral("Лишний %1").arg(++n);
        exec("insert into cmn_inventory_items.inventory_items(marka, id_msm) values ('" + marka
             + "', 4)");
        // A copy of the template is filled, so uses is left unchanged for the next loop.
        exec(QString(use.naming).arg(itemId(marka)));
        inItemList([&](TForm3& list) {
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", marka));
            messages.expect("Удалить строку?", ui::mrYes, "Удаление");
            messages.expect(kItemInUse, ui::mrOk, "Ошибка");
            list.Button3->click();
            EXPECT_TRUE(columnTexts(*list.DBGridEh1, "marka").contains(marka));
            list.Button8->click();
        });
        // After the refusal the item must still be in the table, and only once.
        EXPECT_EQ(number("select count(*) from cmn_inventory_items.inventory_items where marka='"
                         + marka + "'"),
                  1);
    }
}

TEST_F(ItemCatalogueTest, AKindWithItemsIsKept)
{
    // A kind with no items, so the second delete can succeed where the first is refused.
    exec("insert into cmn_inventory_items.nomenclature(s_caption, id_department) "
         "values ('Пустой вид', 0)");
    modals.expect<TForm28>("Form28", [&](TForm28& kinds) {
        db::Query* list = DataModule6->nomenclature;
        ASSERT_TRUE(list->Locate("s_caption", "Металлопрокат"));
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        messages.expect("Вид номенклатуры нельзя удалить: к нему относятся ТМЦ.", ui::mrOk,
                        "Ошибка");
        kinds.Button3->click();
        ASSERT_TRUE(list->Locate("s_caption", "Пустой вид"));
        messages.expect("Удалить строку?", ui::mrYes, "Удаление");
        kinds.Button3->click();
        EXPECT_EQ(columnTexts(*kinds.DBGridEh1, "s_caption"),
                  QStringList({"Готовые изделия", "Заготовки", "Краски", "Металлопрокат"}));
        kinds.Button4->click();
    });
    Form1->N9Click();
}

// A name longer than its column is refused before anything is written; one that just
// fits is kept, counted in characters.
TEST_F(ItemCatalogueTest, NamesLongerThanTheirColumnAreRefused)
{
    struct Case {
        const char* window;
        QString table;
        std::function<void(const QString& name, bool refused)> save;
    };
    // A refused save leaves the editor open, so cancel must close it. A save that succeeds closes
    // the editor by itself, and the message is only queued when a refusal is expected.
    auto refuseOrSave = [this](QPushButton* save, QPushButton* cancel, bool refused) {
        if (refused)
            messages.expect("Поле «Наименование» длиннее 254 символов!", ui::mrOk, "Ошибка");
        save->click();
        if (refused)
            cancel->click();
    };
    const Case cases[] = {
        {"item", "cmn_inventory_items.inventory_items where marka",
         [&](const QString& name, bool refused) {
             inItemList([&](TForm3& list) {
                 modals.expect<TForm7>("Form7", [&](TForm7& editor) {
                     gestures::typeOver(editor.Edit1, name);
                     editor.cb_operation_state->setKeyValue(0);
                     editor.cb_msm->setKeyValue(4);
                     refuseOrSave(editor.Button1, editor.Button2, refused);
                 });
                 list.Button1->click();
                 list.Button8->click();
             });
         }},
        {"kind", "cmn_inventory_items.nomenclature where s_caption",
         [&](const QString& name, bool refused) {
             modals.expect<TForm28>("Form28", [&](TForm28& kinds) {
                 modals.expect<TForm29>("Form29", [&](TForm29& editor) {
                     gestures::typeOver(editor.Edit1, name);
                     refuseOrSave(editor.Button1, editor.Button2, refused);
                 });
                 kinds.Button5->click();
                 kinds.Button4->click();
             });
             Form1->N9Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // 255 letters, one past the 254 limit, are refused, and 254 are kept. In UTF-8, 254
        // Cyrillic letters are 508 bytes, so the limit counts characters and not bytes.
        for (int length : {255, 254}) {
            QString name(length, QChar(u'Ж'));
            c.save(name, length > 254);
            // 0 rows show that nothing was written; 1 row shows that the full-length name was
            // stored whole.
            EXPECT_EQ(number("select count(*) from " + c.table + "='" + name + "'"),
                      length > 254 ? 0 : 1);
        }
    }
}

}  // namespace
