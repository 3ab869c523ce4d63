// Current production, the reserve list of one item and the release window, as the user
// works them from the menu.
#include "Plant.h"

#include <Gestures.h>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <app/TForm1.h>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <requests/TForm46.h>
#include <requests/TForm48.h>
#include <requests/TForm72.h>
#include <ui/DataGrid.h>
#include <ui/FieldBox.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>

namespace {

// Runs each test on the PlantTest plant and counts how often the reserve window reports that
// purchase requests changed.
class ReleaseTest : public PlantTest<AppTest> {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the plant and the application are in place before the hook
        // is set on Form48; each call of the hook adds one to purchaseListRefreshes.
        PlantTest<AppTest>::SetUp();
        Form48->purchaseRequestsChanged = [this] { ++purchaseListRefreshes; };
    }

    // Current production from the menu, the reserve list of one item on one of its lines.
    void inReserveList(long long item, long long l, std::function<void(TForm48&)> script)
    {
        // Each window's expectation is registered before the action that shows it: Form46 before
        // the menu item, Form48 before the double-click on the item's row. A failing ASSERT
        // returns only from the handler it is in, so the rest of that handler, including its
        // closing click, is skipped.
        modals.expect<TForm46>("Form46", [=, this](TForm46& current) {
            ASSERT_TRUE(current.app_spec->Locate("id_ii", item));
            modals.expect<TForm48>("Form48", [=](TForm48& reserve) {
                // The reserve list reads DataModule6->app_spec, so locating line l there makes it
                // the current row that the script's buttons act on.
                ASSERT_TRUE(DataModule6->app_spec->Locate("id", l));
                script(reserve);
                reserve.Button4->click();
            });
            gestures::doubleClickCurrentRow(*current.DBGridEh1);
            current.Button4->click();
        });
        Form1->N25Click();
    }

    // "Резерв" on the current line, then the release window.
    void release(TForm48& reserve, std::function<void(TForm72&)> script)
    {
        // The expectation is set before Button1 ("Резерв"), so the release window that this click
        // opens is handed to the script.
        modals.expect<TForm72>("Form72", std::move(script));
        reserve.Button1->click();
    }

    // Replaces the quantity text and picks the material and paint warehouses by key; the refusal
    // test passes -1 to leave a box unchosen.
    static void fill(TForm72& f, const QString& quantity, long long material, long long paint)
    {
        gestures::typeOver(f.Edit1, quantity);
        f.cb_stock->setKeyValue(material);
        f.cb_ral_stock->setKeyValue(paint);
    }

    // Calls of Form48->purchaseRequestsChanged since SetUp.
    int purchaseListRefreshes = 0;
};

TEST_F(ReleaseTest, PartOfALineIsReleasedFromTheChosenWarehouses)
{
    const long long l = line(bracket, 10, black);
    line(bracket, 5, black);
    line(bushing, 4);
    modals.expect<TForm46>("Form46", [&](TForm46& current) {
        EXPECT_EQ(current.windowTitle(), "Текущее производство (46)");
        EXPECT_EQ(current.DBGridEh1->columnTitles(),
                  (QStringList{"Продукция", "Цвет", "ТМЦ", "Всего", "Готово", "Сделать", "Ед. изм.",
                               "Потребность", "Склад"}));
        // The bushing row comes before the bracket row, so the located bracket is on row 1.
        EXPECT_EQ(AppTest::columnTexts(*current.DBGridEh1, "ii_s_caption"),
                  (QStringList{"Втулка", "Кронштейн"}));
        ASSERT_TRUE(current.app_spec->Locate("id_ii", bracket));
        // 15 is 10 + 5 from both bracket lines; 30 at gds_need is 15 pieces × 2 kg of sheet.
        EXPECT_EQ(current.DBGridEh1->cellText(1, "sum_all"), "15");
        EXPECT_EQ(current.DBGridEh1->cellText(1, "gds_need"), "30");
        modals.expect<TForm48>("Form48", [&](TForm48& reserve) {
            EXPECT_EQ(reserve.windowTitle(), "Резерв ТМЦ (48)");
            EXPECT_EQ(reserve.DBGridEh1->columnTitles(),
                      (QStringList{"Заявка", "Готово", "Сделать", "Ед. изм.", "Резерв", "Краска",
                                   "Потреб. краски", "Склад краска", "Потреб. ТМЦ", "Склад ТМЦ",
                                   "Основание"}));
            EXPECT_EQ(AppTest::columnTexts(*reserve.DBGridEh1, "cnt_done"),
                      (QStringList{"5", "10"}));
            ASSERT_TRUE(DataModule6->app_spec->Locate("id", l));
            EXPECT_EQ(reserve.DBEditEh1->text(), "Кронштейн");
            EXPECT_EQ(reserve.DBEditEh2->text(), "Лист");
            release(reserve, [&](TForm72& f) {
                EXPECT_EQ(f.windowTitle(), "Отпуск в производство (72)");
                EXPECT_EQ(f.GroupBox1->title(), "Заявка на закупку №");
                // The window starts with the whole line, 10 pieces, and Label5 shows the sheet
                // they need: 10 × 2 kg = 20.
                EXPECT_EQ(f.Edit1->text(), "10");
                EXPECT_EQ(f.Label5->text(), "20");
                EXPECT_TRUE(f.cb_ral_stock->isEnabled());
                // Sheet is held in both raw-material warehouses, paint only in "Сырьё А".
                EXPECT_EQ(f.cb_stock->count(), 2);
                EXPECT_EQ(f.cb_ral_stock->count(), 1);
                fill(f, "2", warehouseB, warehouseA);
                // Edit1Exit recomputes the need for the typed 2 pieces: 2 × 2 kg = 4.
                f.Edit1Exit();
                EXPECT_EQ(f.Label5->text(), "4");
                // Releasing 2 brackets reserves 4 kg of sheet in "Сырьё Б" and 2 × 0.1 = 0.2 kg of
                // paint in "Сырьё А", as stockOf checks at the end.
                f.Button1->click();
            });
            // The part taken is a line of its own, reserved; the rest stays to take.
            EXPECT_EQ(AppTest::columnTexts(*reserve.DBGridEh1, "cnt_done"),
                      (QStringList{"2", "5", "8"}));
            EXPECT_EQ(AppTest::columnTexts(*reserve.DBGridEh1, "yesno"),
                      (QStringList{"Да", "Нет", "Нет"}));
            // The first row is the reserved part; double-clicking it is refused with this message.
            messages.expect("Позиция уже в работе!", ui::mrOk, "Ошибка");
            DataModule6->app_spec->First();
            gestures::doubleClickCurrentRow(*reserve.DBGridEh1);
            reserve.Button4->click();
        });
        gestures::doubleClickCurrentRow(*current.DBGridEh1);
        // The list re-read: the reserved part is no longer being drawn up.
        ASSERT_TRUE(current.app_spec->Locate("id_ii", bracket));
        // 13 is the 15 pieces less the 2 now reserved.
        EXPECT_EQ(current.DBGridEh1->cellText(current.DBGridEh1->currentIndex().row(), "sum_all"),
                  "13");
        current.Button4->click();
    });
    Form1->N25Click();
    EXPECT_TRUE(messages.allAnswered());
    // Leaving the windows leaves the shared app_spec closed and its filter off for later users of
    // DataModule6.
    EXPECT_FALSE(DataModule6->app_spec->Active());
    EXPECT_FALSE(DataModule6->app_spec->Filtered());
    EXPECT_EQ(stockOf(warehouseB, sheet), "12/4");
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/0");
    EXPECT_EQ(stockOf(warehouseA, black), "5/0.2");
    // Line l keeps the 8 not taken; the 2 taken became the new reserved line.
    EXPECT_EQ(
        scalar("select trim_scale(cnt)::text from mnf_app.app_spec where id=" + QString::number(l)),
        "8");
}

TEST_F(ReleaseTest, AnUnpaintedLineNeedsNoPaintWarehouse)
{
    // Bushing is not painted and needs 4 × 0.5 = 2 kg of sheet.
    const long long l = line(bushing, 4);
    // Both warehouses hold as much free: the list counts both.
    exec(QStringLiteral("update stk_stocks.stock set count = 30 where id_stock=%1 and id_ii=%2")
             .arg(warehouseB)
             .arg(sheet));
    inReserveList(bushing, l, [&](TForm48& reserve) {
        // stk_gds sums the free sheet of both warehouses after the update: 30 + 30 = 60.
        EXPECT_EQ(reserve.DBGridEh1->cellText(reserve.DBGridEh1->currentIndex().row(), "stk_gds"),
                  "60");
        release(reserve, [&](TForm72& f) {
            // With no paint on the line the paint box is disabled and no paint warehouse is asked
            // for.
            EXPECT_FALSE(f.cb_ral_stock->isEnabled());
            EXPECT_EQ(f.Label5->text(), "2");
            f.cb_stock->setKeyValue(warehouseA);
            // No quantity is typed, so the default of the whole line, 4 pieces, is released.
            f.Button1->click();
        });
    });
    // One spec_out row for the line: sheet, 2 kg, from "Сырьё А".
    EXPECT_EQ(scalar("select string_agg(id_gds || ':' || trim_scale(cnt_gds) || ':' || id_stock, "
                     "',') from stk_stocks.spec_out where id_app_spec="
                     + QString::number(l)),
              QStringLiteral("%1:2:%2").arg(sheet).arg(warehouseA));
    // Released in full, the line itself moves to state 1 and is accepted, with no split.
    EXPECT_EQ(scalar("select state || '/' || accept::int from mnf_app.app_spec where id="
                     + QString::number(l)),
              "1/1");
}

TEST_F(ReleaseTest, TheReleaseWindowRefusesAndStaysOpen)
{
    const long long l = line(bracket, 10, black);
    struct Case {
        const char* typed;
        bool material, paint;  // a warehouse chosen: B for the material, A for the paint
        const char* refusal;
    };
    // The line holds 10 pieces, so 11 is too many; 7 pieces need 14 kg of sheet, more than the 12
    // kg in "Сырьё Б".
    const Case cases[] = {
        {"1,2,3", true, true, "В поле «Количество» должно быть число, а не «1,2,3»."},
        {"0", true, true, "Количество должно быть больше нуля!"},
        {"11", true, true, "Указано избыточное кол-во изделий!"},
        {"10.5", true, true, "Количество изделий должно быть целым числом!"},
        {"2,5", true, true, "Количество изделий должно быть целым числом!"},
        {"3", false, true, "Не выбран склад расхода ТМЦ!"},
        {"3", true, false, "Не выбран склад расхода краски!"},
        {"7", true, true, "Недостаточно ТМЦ на выбранном складе!"},
    };
    // Snapshot of every table a release writes; equality at the end shows that no refusal wrote
    // anything.
    const QString before = workingData();
    inReserveList(bracket, l, [&](TForm48& reserve) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.refusal);
            release(reserve, [&](TForm72& f) {
                fill(f, c.typed, c.material ? warehouseB : -1, c.paint ? warehouseA : -1);
                messages.expect(c.refusal, ui::mrOk, "Ошибка");
                f.Button1->click();
                // After a refusal the window stays open; Button2 then leaves it, so the next case
                // opens a fresh one.
                EXPECT_TRUE(f.isVisible());
                f.Button2->click();
            });
        }
    });
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(workingData(), before);
}

TEST_F(ReleaseTest, WithNoMaterialFreeTheWholeNeedIsOrdered)
{
    const long long brackets = line(bracket, 10, black);
    const long long posts = line(post, 4, black);
    // All sheet is reserved elsewhere, so none is free for either line.
    reserveElsewhere("id_ii=" + QString::number(sheet), "count");
    inReserveList(bracket, brackets, [&](TForm48& reserve) {
        messages.expect("Создана заявка на закупку МТР", ui::mrOk, "Сообщение");
        // With no free sheet, "Резерв" raises a purchase request for the bracket line instead of
        // opening the release window; the second press finds it already made.
        reserve.Button1->click();
        messages.expect("Заявка на закупку МТР уже создана", ui::mrOk, "Ошибка");
        reserve.Button1->click();
    });
    inReserveList(post, posts, [&](TForm48& reserve) {
        messages.expect("Создана заявка на производство заготовок", ui::mrOk, "Сообщение");
        // For posts the missing item is the blank, made in the plant, so double-clicking the row
        // raises a blanks request rather than a purchase.
        gestures::doubleClickCurrentRow(*reserve.DBGridEh1);
    });
    EXPECT_TRUE(messages.allAnswered());
    // Only the first bracket press created a purchase request, so the hook fired once.
    EXPECT_EQ(purchaseListRefreshes, 1);
    // The whole need, not what is missing; the blanks line marked as made here.
    EXPECT_EQ(scalar("select string_agg(ps.id_gds || '/' || trim_scale(ps.cnt), ',') from "
                     "stk_purchase.purchase_spec ps join stk_purchase.purchase_doc pd on pd.id "
                     "= ps.id_purchase_doc where pd.id_app_spec="
                     + QString::number(brackets)),
              QStringLiteral("%1/20").arg(sheet));
    // The blanks request carries 4 blanks, one per post.
    EXPECT_EQ(scalar("select trim_scale(a.cnt) || '/' || a.master_id from mnf_app.app_spec a "
                     "join mnf_app.app_doc d on d.id = a.id_app_doc where d.id_app_spec="
                     + QString::number(posts)),
              "4/-1");
}

TEST_F(ReleaseTest, PaintMissingIsSaidBeforeTheReleaseWindow)
{
    const long long l = line(bracket, 10, black);
    // With all paint reserved elsewhere the refusal comes on "Резерв", and no release window is
    // expected.
    reserveElsewhere("id_ii=" + QString::number(black), "count");
    inReserveList(bracket, l, [&](TForm48& reserve) {
        messages.expect("Нет краски на складе", ui::mrOk, "Ошибка");
        reserve.Button1->click();
    });
    EXPECT_TRUE(messages.allAnswered());
}

}  // namespace
