// The reservation actions on their own: what they write, what they refuse, two workstations
// at once, and a failure in the middle.
#include "Plant.h"

#include <QElapsedTimer>
#include <QThread>
#include <TestDatabase.h>
#include <db/Error.h>
#include <functional>
#include <optional>
#include <plant/requests/RequestDocuments.h>
#include <plant/requests/Reservation.h>

namespace {

using reservation::Purchase;

// Fixture for the reservation actions, built on the plant fixture whose helpers (line, exec,
// scalar, number, stockOf, workingData, refusalOf) the tests below use; it adds two checks of its
// own.
class ReservationTest : public PlantTest<DbTest> {
protected:
    // No stock row reserves more than it holds, or less than nothing.
    void expectStockSound()
    {
        // Counts across every stock row, not only the rows a test touched, so zero means no row
        // anywhere holds more than its count or less than nothing.
        EXPECT_EQ(number("select count(*) from stk_stocks.stock where reserve > count or "
                         "reserve < 0"),
                  0);
    }

    // The caller passes a table and, if it wants, a where clause: count("accounts_dep.smena where
    // id_doc_item=5") runs select count(*) from accounts_dep.smena where id_doc_item=5.
    long long count(const QString& sqlFrom) { return number("select count(*) from " + sqlFrom); }
};

// The need is held whole at the warehouse with the most free stock that can hold it (then the
// lower id), for the issue line that took it; the paint the same. A need only several
// warehouses hold together is refused with the move to make first.
TEST_F(ReservationTest, TakingALineReservesTheNeedAtOneWarehouseForItsIssueLines)
{
    // One row of the table below. reservedA and reservedB are the sheet already held at A and B,
    // pieces is the bracket count, and each expected value is the "count/reserve" string stockOf
    // gives for that warehouse's sheet row.
    struct Case {
        const char* name;
        double reservedA, reservedB;  // before, by lines of another request
        double pieces;
        const char* expectedA;
        const char* expectedB;
    };
    // Sheet is 30 kg at A and 12 kg at B, 2 kg per bracket. First: 20 kg, and A has 30 free, so A
    // goes to 30/20. Second: 10 kg with 5 free at A and 12 at B, so B holds it, 12/10. Third: 12
    // kg with 12 free at each, so the lower id A takes it, 30/30.
    const Case cases[] = {
        {"the warehouse with the most free", 0, 0, 10, "30/20", "12/0"},
        {"the fuller warehouse is B", 25, 0, 5, "30/25", "12/10"},
        {"equal free: the lower id; exactly all", 18, 0, 6, "30/30", "12/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing held. The CTE deletes every issue-line hold, and the
        // update zeroes every reserve in the same statement.
        exec("with gone as (delete from stk_stocks.spec_out_stock) update stk_stocks.stock "
             "set reserve = 0");
        // Holds reservedA on A's sheet row and reservedB on the other warehouse's, through lines
        // of another request, so the free amounts differ per case.
        reserveElsewhere("id_ii=" + QString::number(sheet),
                         QStringLiteral("case id_stock when %1 then %2 else %3 end")
                             .arg(warehouseA)
                             .arg(c.reservedA)
                             .arg(c.reservedB));
        // A fresh line for c.pieces brackets painted black. Lines from earlier cases stay, but the
        // reset above left them holding nothing.
        long long l = line(bracket, c.pieces, black);
        reservation::takeIntoWork(connection(), l);
        EXPECT_EQ(stockOf(warehouseA, sheet), c.expectedA);
        EXPECT_EQ(stockOf(warehouseB, sheet), c.expectedB);
        // 0.1 kg of paint per bracket, so 10 pieces give "1", 5 give "0.5" and 6 give "0.6". All
        // of it is held at A, which has 5 kg.
        const QString paint = QString::number(c.pieces * 0.1);
        EXPECT_EQ(stockOf(warehouseA, black), "5/" + paint);
        // Taking the line sets accept and state 1. In the issue lines checked next, the sheet
        // price follows the warehouse that holds it: 95 when A holds it (B stays at "/0"), 100
        // when B does. Paint is 650.
        EXPECT_EQ(scalar(QStringLiteral("select accept::int || '/' || state from "
                                        "mnf_app.app_spec where id=%1")
                             .arg(l)),
                  "1/1");
        // One issue line each for the material and the paint, no warehouse chosen yet, each
        // holding its need.
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(id_gds || ':' || trim_scale(cnt_gds) "
                                        "|| ':' || trim_scale(price) || ':' || id_stock || ':' "
                                        "|| accept::int || ':' || id_app_doc || ':' || (select "
                                        "trim_scale(sum(r.cnt)) from stk_stocks.spec_out_stock r "
                                        "where r.id_spec_out = so.id), ',' order by id) from "
                                        "stk_stocks.spec_out so where id_app_spec=%1")
                             .arg(l)),
                  QStringLiteral("%1:%2:%6:0:0:%3:%2,%4:%5:650:0:0:%3:%5")
                      .arg(sheet)
                      .arg(c.pieces * 2)
                      .arg(request)
                      .arg(black)
                      .arg(paint)
                      .arg(QString(c.expectedB).endsWith("/0") ? 95 : 100));
        // Checked per case, since each case resets the reserves and takes again.
        expectStockSound();
    }
}

// The refusal fills kNotInOneWarehouse with the item, the 40 kg need and A with its 30 kg, the
// warehouse holding most. The snapshot shows nothing was held at A in part either.
TEST_F(ReservationTest, ANeedOnlySeveralWarehousesHoldIsRefusedNamingTheMove)
{
    const long long l = line(bracket, 20, black);  // 40 kg of 30 + 12
    const QString before = workingData();
    EXPECT_EQ(
        refusalOf([&] { reservation::takeIntoWork(connection(), l); }),
        QString::fromUtf8(reservation::kNotInOneWarehouse).arg("Лист", "40", "Сырьё А", "30"));
    EXPECT_EQ(workingData(), before);
}

// Each line below trips a different check of takeIntoWork. All of them are made before the
// snapshot, so the loop compares only what a refused call would write.
TEST_F(ReservationTest, TakingALineRefusesAndWritesNothing)
{
    // Marked accepted and in state 1 by hand, as if already taken, to reach the "already in work"
    // refusal.
    const long long taken = line(bushing, 4);
    exec("update mnf_app.app_spec set accept = true, state = 1 where id = "
         + QString::number(taken));
    const long long noPaintUse = line(bushing, 4, black);   // painted, but 0 kg of paint
    const long long tooMuch = line(bracket, 22, black);     // 44 kg of 42 free
    const long long paintShort = line(bracket, 10, black);  // 1 kg; 0.5 kg free below
    // A washer with a cutting step on sheet but no mass set, so its material need is 0.
    const long long washer = plant.product("Шайба");
    plant.process(washer, sheet, {"РЕЗКА"});
    const long long massless = line(washer, 3);
    // Mass 1, but no process recorded for the product.
    const long long noProcess = line(plant.product("Без ТП", {.mass = 1}), 2);
    // Holds 4.5 of A's 5 kg of paint for another request, leaving 0.5 kg free for paintShort.
    // tooMuch also lacks paint (2.2 kg against 0.5), yet it is refused for material, so material
    // is checked before paint.
    reserveElsewhere("id_ii=" + QString::number(black), "4.5");
    const struct {
        long long line;
        const char* refusal;
    } cases[] = {
        {taken, "Позиция уже в работе!"},
        {noPaintUse, "Потребность краски не может быть 0"},
        {tooMuch, "Недостаточно ТМЦ!"},
        {paintShort, "Недостаточно краски!"},
        {massless, "Потребность ТМЦ не может быть 0"},
        {noProcess, "Техпроцесс не найден!"},
    };
    // One snapshot for the whole loop. Every refusal must leave the data exactly as set up, so a
    // case that wrote anything would also fail each case after it.
    const QString before = workingData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(refusalOf([&] { reservation::takeIntoWork(connection(), c.line); }), c.refusal);
        EXPECT_EQ(workingData(), before);
    }
}

// Ordering blanks makes a new document in mnf_app.app_doc tied to the line, and it does not take
// the line into work.
TEST_F(ReservationTest, BlanksRequestServesTheLineOnce)
{
    const long long l = line(post, 10, black);
    // The last argument ends up as master_id on the blank's line, as the second check shows with
    // -1.
    const long long doc = reservation::orderBlanks(connection(), l, 7.5, -1);
    // The document copies the request's customer and person and points back at the request and the
    // line. The manufacture date is 7 days from today and the ship date 10, each compare giving 1,
    // hence "11".
    EXPECT_EQ(scalar(QStringLiteral("select id_jur_person || '/' || id_person || '/' || (d_mnf "
                                    "= current_date + 7)::int || (d_out = current_date + "
                                    "10)::int || '/' || id_app_doc || '/' || id_app_spec from "
                                    "mnf_app.app_doc where id=%1")
                         .arg(doc)),
              QStringLiteral("%1/%2/11/%3/%4").arg(customer).arg(person).arg(request).arg(l));
    // The blank, the quantity asked, no paint, the blank's own material and cost, price 0.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id_ii || '/' || trim_scale(cnt) || '/' "
                                    "|| id_ral || '/' || id_gds || '/' || trim_scale(price) || "
                                    "'/' || trim_scale(cost_price) || '/' || master_id || '/' || "
                                    "state, ',') from mnf_app.app_spec where id_app_doc=%1")
                         .arg(doc)),
              QStringLiteral("%1/8/0/%2/0/40/-1/0").arg(blank).arg(sheet))
        << "blanks are made in whole pieces";
    // The source line stays at state 0 and unaccepted.
    EXPECT_EQ(scalar(QStringLiteral("select state || '/' || accept::int from mnf_app.app_spec "
                                    "where id=%1")
                         .arg(l)),
              "0/0");

    // A second order for the same line is refused, even with a different last argument, and writes
    // nothing.
    const QString before = workingData();
    EXPECT_EQ(refusalOf([&] { reservation::orderBlanks(connection(), l, 7.5, 0); }),
              "Заявка на производство заготовок уже создана");
    EXPECT_EQ(workingData(), before);

    // A blank without a process of its own cannot be ordered from the shop.
    exec("delete from mnf_proc_tech.proc_tech where id_inventory_items=" + QString::number(blank));
    // A new line, because the first already has its blanks order. The snapshot after it compares
    // only what the refused order would write.
    const long long second = line(post, 2);
    const QString withoutProcess = workingData();
    EXPECT_EQ(refusalOf([&] { reservation::orderBlanks(connection(), second, 2, 0); }),
              "Нет ТП для производства заготовок");
    EXPECT_EQ(workingData(), withoutProcess);
}

TEST_F(ReservationTest, OnePurchaseRequestPerLineWhateverItIsFor)
{
    const long long l = line(bracket, 30, black);
    // A material purchase stores the quantity asked as both cnt and cnt_need, unrounded. d_in is 7
    // days from today and id_jur_person is 0.
    const long long doc = reservation::orderPurchase(connection(), l, Purchase::Material, 18);
    EXPECT_EQ(scalar(QStringLiteral("select id_person || '/' || (d_in = current_date + 7)::int "
                                    "|| '/' || id_app_doc || '/' || id_app_spec || '/' || "
                                    "id_jur_person from stk_purchase.purchase_doc where id=%1")
                         .arg(doc)),
              QStringLiteral("%1/1/%2/%3/0").arg(person).arg(request).arg(l));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id_gds || '/' || trim_scale(cnt) || '/' "
                                    "|| trim_scale(cnt_need) || '/' || state || '/' || "
                                    "accept::int, ',') from stk_purchase.purchase_spec where "
                                    "id_purchase_doc=%1")
                         .arg(doc)),
              QStringLiteral("%1/18/18/0/0").arg(sheet));

    // Once a line has one purchase document, both kinds are refused: paint after material gets its
    // own message, and material again gets another. Neither writes.
    const QString before = workingData();
    EXPECT_EQ(refusalOf([&] { reservation::orderPurchase(connection(), l, Purchase::Paint, 1.5); }),
              "Заявка на закупку краски уже создана");
    EXPECT_EQ(
        refusalOf([&] { reservation::orderPurchase(connection(), l, Purchase::Material, 18); }),
        "Заявка на закупку МТР уже создана");
    EXPECT_EQ(workingData(), before);

    // A second line for the paint case. The paint quantity keeps its four decimals, where blanks
    // are rounded up to whole pieces.
    const long long paintOnly = line(post, 40, black);
    const long long paintDoc =
        reservation::orderPurchase(connection(), paintOnly, Purchase::Paint, 3.0001);
    EXPECT_EQ(scalar("select id_gds || '/' || trim_scale(cnt) from stk_purchase.purchase_spec "
                     "where id_purchase_doc="
                     + QString::number(paintDoc)),
              QStringLiteral("%1/3.0001").arg(black));
}

// ----------------------------------------------------------------------- release

TEST_F(ReservationTest, ReleasingPartOfALineSplitsItKeepingEverythingElse)
{
    // The master and the three prices are set so the check can show that the split part copies
    // them.
    const long long l = line(bracket, 10, black);
    exec("update mnf_app.app_spec set master_id = 5, cost_price = 33, gds_price = 1.5, "
         "job_price = 2.5 where id = "
         + QString::number(l));
    // Three of ten brackets, sheet from B and paint from A. The result is a new line because only
    // part is released.
    const long long taken = reservation::release(connection(), {l, 3, warehouseB, warehouseA});
    ASSERT_NE(taken, l);
    // One column list for both lines, so the two expected strings differ only in cnt, state and
    // accept.
    const QString columns = "id_app_doc || '/' || id_ii || '/' || trim_scale(cnt) || '/' || "
                            "id_ral || '/' || id_gds || '/' || trim_scale(price) || '/' || "
                            "trim_scale(cost_price) || '/' || trim_scale(gds_price) || '/' || "
                            "trim_scale(job_price) || '/' || master_id || '/' || state || '/' "
                            "|| accept::int";
    // The new line has 3 pieces and every copied field, with state 1 and accepted.
    EXPECT_EQ(
        scalar("select " + columns + " from mnf_app.app_spec where id=" + QString::number(taken)),
        QStringLiteral("%1/%2/3/%3/%4/100/33/1.5/2.5/5/1/1")
            .arg(request)
            .arg(bracket)
            .arg(black)
            .arg(sheet));
    // The original keeps the other 7, still state 0 and unaccepted.
    EXPECT_EQ(scalar("select " + columns + " from mnf_app.app_spec where id=" + QString::number(l)),
              QStringLiteral("%1/%2/7/%3/%4/100/33/1.5/2.5/5/0/0")
                  .arg(request)
                  .arg(bracket)
                  .arg(black)
                  .arg(sheet));
    // Only the chosen warehouses' rows are reserved; the issue lines name them.
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/0");
    // 3 brackets × 2 kg = 6 kg at B, and 3 × 0.1 = 0.3 kg of paint at A. Unlike takeIntoWork,
    // these issue lines carry warehouse ids.
    EXPECT_EQ(stockOf(warehouseB, sheet), "12/6");
    EXPECT_EQ(stockOf(warehouseA, black), "5/0.3");
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id_gds || ':' || trim_scale(cnt_gds) || "
                                    "':' || trim_scale(price) || ':' || id_stock, ',' order by "
                                    "id) from stk_stocks.spec_out where id_app_spec=%1")
                         .arg(taken)),
              QStringLiteral("%1:6:100:%2,%3:0.3:650:%4")
                  .arg(sheet)
                  .arg(warehouseB)
                  .arg(black)
                  .arg(warehouseA));

    // The rest of the line, all of it: the line itself is taken, nothing is split.
    EXPECT_EQ(reservation::release(connection(), {l, 7, warehouseA, warehouseA}), l);
    // Two lines only, the original and the part split off. Releasing the rest adds 7 × 2 = 14 kg
    // at A.
    EXPECT_EQ(count("mnf_app.app_spec"), 2);
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/14");
    expectStockSound();
}

TEST_F(ReservationTest, ReleaseRefusesAndWritesNothing)
{
    // A warehouse not chosen is passed as -1. The unpainted lines (plain, taken) pass -1 for paint
    // and are not refused for it.
    const long long painted = line(bracket, 10, black);
    const long long plain = line(bushing, 100);
    const long long taken = line(bushing, 2);
    exec("update mnf_app.app_spec set accept = true, state = 1 where id=" + QString::number(taken));
    struct Case {
        const char* name;
        reservation::Release release;
        const char* refusal;
    };
    // The quantity checks cover 0 pieces and 11 of 10. The two material cases tell a shortage over
    // all warehouses apart from one at the chosen warehouse. B holds no paint, so choosing it for
    // paint is refused.
    const Case cases[] = {
        {"no material warehouse", {painted, 1, -1, warehouseA}, "Не выбран склад расхода ТМЦ!"},
        {"painted, no paint warehouse",
         {painted, 1, warehouseA, -1},
         "Не выбран склад расхода краски!"},
        {"already taken", {taken, 1, warehouseA, -1}, "Позиция уже в работе!"},
        {"nothing", {painted, 0, warehouseA, warehouseA}, "Количество должно быть больше нуля!"},
        {"more than is open",
         {painted, 11, warehouseA, warehouseA},
         "Указано избыточное кол-во изделий!"},
        {"more than all warehouses hold", {plain, 86, warehouseA, -1}, "Недостаточно ТМЦ!"},
        {"more than the chosen warehouse holds",
         {plain, 25, warehouseB, -1},
         "Недостаточно ТМЦ на выбранном складе!"},
        {"paint warehouse without the paint",
         {painted, 2, warehouseA, warehouseB},
         "Недостаточно краски на выбранном складе!"},
    };
    // As above, one snapshot must survive every refused release.
    const QString before = workingData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf([&] { reservation::release(connection(), c.release); }), c.refusal);
        EXPECT_EQ(workingData(), before);
    }
    // Now 4.9 of A's 5 kg of paint are held elsewhere, leaving 0.1 kg free against the 0.2 kg two
    // brackets need. The total free is already short, so the plain paint message comes back, not
    // the chosen-warehouse one.
    reserveElsewhere("id_ii=" + QString::number(black), "4.9");
    EXPECT_EQ(refusalOf([&] {
                  reservation::release(connection(), {painted, 2, warehouseA, warehouseA});
              }),
              "Недостаточно краски!");
}

// A shortage under half a hundredth counts as none, and the row is reserved up to what it
// holds free, never above.
TEST_F(ReservationTest, ReleaseShortByLessThanAHundredthTakesWhatTheRowHolds)
{
    // B's sheet becomes 11.996 kg against the 12 kg six brackets need. It is 0.004 short, under
    // 0.005, so the release is accepted.
    exec(QStringLiteral("update stk_stocks.stock set count = 11.996 where id_stock=%1 and "
                        "id_ii=%2")
             .arg(warehouseB)
             .arg(sheet));
    const long long l = line(bracket, 6);
    // All six pieces are released, so the line itself is returned.
    EXPECT_EQ(reservation::release(connection(), {l, 6, warehouseB, -1}), l);
    // The reserve equals the count exactly, not 12.
    EXPECT_EQ(stockOf(warehouseB, sheet), "11.996/11.996");
    // The material line is what it holds, so the storekeeper's choice and the shop floor's
    // use find it whole.
    EXPECT_EQ(scalar("select trim_scale(cnt_gds) || ' ' || (select trim_scale(sum(r.cnt)) from "
                     "stk_stocks.spec_out_stock r where r.id_spec_out = so.id) from "
                     "stk_stocks.spec_out so where id_app_spec="
                     + QString::number(l)),
              "11.996 11.996");
}

// ------------------------------------------------------------------ clearing work

class ClearWorkTest : public ReservationTest {
protected:
    // The line went into production: issued from warehouse B (sheet) and A (paint), its
    // process copied; worker 1 cut 10 pieces in 6 h and painted 4 in 2 h, worker 2 cut 5 in
    // 1 h, all on 15.03.2024 in shift 1; worker 2 also worked 3 h on another line that day.
    void SetUp() override
    {
        // The base setup runs first, so the plant, its warehouses and the request exist before the
        // lines are made.
        ReservationTest::SetUp();
        target = line(bracket, 20, black);
        other = line(bracket, 5, black);
        worker1 = plant.person("Иванов");
        worker2 = plant.person("Сидоров");
        // Both lines are put into production by hand: state 2, accepted, 4 done. Each gets 40 kg
        // of sheet issued from B and 2 kg of paint from A, and its process copied with 15 done on
        // the first step and 4 on the rest.
        for (long long l : {target, other}) {
            exec(QStringLiteral("update mnf_app.app_spec set state = 2, accept = true, done = 4 "
                                "where id = %1")
                     .arg(l));
            plant.issueLine(l, sheet, 40, {.warehouse = warehouseB, .issued = true});
            plant.issueLine(l, black, 2, {.warehouse = warehouseA, .issued = true});
            plant.copyProcess(l);
            exec(QStringLiteral("update mnf_proc_tech.tp_operation set done = case orderby when 1 "
                                "then 15 else 4 end where app_spec_id = %1")
                     .arg(l));
        }
        // The target gets 10 + 5 = 15 cut and 4 painted, matching the done counts above. Worker
        // 2's record on the other line must survive the clearing.
        record(worker1, target, "РЕЗКА", 10, 6);
        record(worker1, target, "ПОКРАСКА", 4, 2);
        record(worker2, target, "РЕЗКА", 5, 1);
        record(worker2, other, "РЕЗКА", 2, 3);
        // Timesheet cells: worker 1 has 5 h on the 14th and 8 h on the 15th (6 + 2 for the
        // target). Worker 2 has nothing on the 14th and 4 h on the 15th (1 for the target, 3 for
        // the other line).
        exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, smena, month, year, d14, "
                            "d15) values (%1, 1, 3, 2024, 5, 8), (%2, 1, 3, 2024, NULL, 4)")
                 .arg(worker1)
                 .arg(worker2));
    }

    // A work record with what it used, as recording it keeps it: cutting the sheet of the
    // line's issue line, painting its paint.
    void record(long long worker, long long l, const char* operation, double pieces, int hours)
    {
        // Makes the work record, then writes what it consumed, 2 kg of sheet or 0.1 kg of paint
        // per piece, against the stock row of the issue line's item and warehouse. Worker 1's 10
        // cut pieces use 20 kg of B's sheet.
        const long long id = plant.workRecord({.worker = worker,
                                               .line = l,
                                               .operation = QString::fromUtf8(operation),
                                               .pieces = pieces,
                                               .hours = hours,
                                               .date = QDate(2024, 3, 15)});
        const bool painted = QString::fromUtf8(operation) == "ПОКРАСКА";
        exec(QStringLiteral("insert into accounts_dep.smena_use(id_smena, id_spec_out, "
                            "id_stock_row, cnt) select %1, so.id, s.id, %2 * %3 from "
                            "stk_stocks.spec_out so join stk_stocks.stock s on s.id_ii = "
                            "so.id_gds and s.id_stock = so.id_stock where so.id_app_spec=%4 and "
                            "so.id_gds=%5")
                 .arg(id)
                 .arg(pieces)
                 .arg(painted ? 0.1 : 2)
                 .arg(l)
                 .arg(painted ? black : sheet));
    }

    // A null cell for the 14th shows as "-", so "-/3" means nothing on the 14th and 3 h on the
    // 15th.
    QString cells(long long worker)
    {
        return scalar(QStringLiteral("select coalesce(d14::text, '-') || '/' || d15 from "
                                     "accounts_dep.h_tabel where w_id=%1")
                          .arg(worker));
    }

    // Set in SetUp, so each test gets its own lines and workers.
    long long target = 0, other = 0, worker1 = 0, worker2 = 0;
};

TEST_F(ClearWorkTest, UndoesTheLinesWorkAndGivesBackWhatItConsumedOnce)
{
    // clearWork reports whether it acted on the line. It is true here because the target is in
    // production.
    ASSERT_TRUE(reservation::clearWork(connection(), target));
    // done goes back to 0, but state stays 2, so the line is still in production.
    EXPECT_EQ(scalar("select trim_scale(done) || '/' || state from mnf_app.app_spec where id="
                     + QString::number(target)),
              "0/2");
    EXPECT_EQ(number("select sum(done) from mnf_proc_tech.tp_operation where app_spec_id="
                     + QString::number(target)),
              0);
    EXPECT_EQ(count("accounts_dep.smena where id_doc_item=" + QString::number(target)), 0);
    // 15 pieces cut: 30 kg of sheet back to B, the warehouse it was issued from; 4 painted:
    // 0.4 kg of paint back to A. Both stay reserved for the line.
    EXPECT_EQ(stockOf(warehouseB, sheet), "42/30");
    // A's sheet row is untouched, because material goes back only to the row it was used from.
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/0");
    EXPECT_EQ(stockOf(warehouseA, black), "5.4/0.4");
    // Each worker's day keeps the hours of what is left on it; other days stay.
    EXPECT_EQ(cells(worker1), "5/0");
    // Worker 1: 8 − 6 − 2 = 0 on the 15th. Worker 2: 4 − 1 = 3. Both 14th cells stay as they were.
    EXPECT_EQ(cells(worker2), "-/3");
    // The other line is untouched.
    EXPECT_EQ(count("accounts_dep.smena where id_doc_item=" + QString::number(other)), 1);
    // The other line keeps its done of 4 and its one record.
    EXPECT_EQ(number("select done from mnf_app.app_spec where id=" + QString::number(other)), 4);
}

TEST_F(ClearWorkTest, LinesNotInProductionOrAlreadyInStockAreLeftAlone)
{
    const long long drawnUp = line(bracket, 3, black);
    // The other line is marked accept_stock 2 and state 3, and drawnUp was never taken. clearWork
    // returns false for both, and the snapshot shows nothing changed.
    exec("update mnf_app.app_spec set accept_stock = 2, state = 3 where id="
         + QString::number(other));
    const QString before = workingData();
    EXPECT_FALSE(reservation::clearWork(connection(), other));
    EXPECT_FALSE(reservation::clearWork(connection(), drawnUp));
    EXPECT_EQ(workingData(), before);
}

// --------------------------------------------------------- two workstations at once

TEST_F(ReservationTest, TwoWorkstationsTakeTheSameLine)
{
    // race runs each action on its own connection and gives back the refusal. Exactly one side
    // must be refused.
    const long long l = line(bracket, 10, black);
    QString refusal = race([&](db::Connection& a) { reservation::takeIntoWork(a, l); },
                           [&](db::Connection& b) { reservation::takeIntoWork(b, l); });
    EXPECT_EQ(refusal, "Позиция уже в работе!");
    // Two issue lines, one for sheet and one for paint, so the refused side wrote none. The holds
    // are the winner's 20 kg of sheet and 1 kg of paint.
    EXPECT_EQ(count("stk_stocks.spec_out"), 2);
    EXPECT_EQ(
        number("select sum(reserve) from stk_stocks.stock where id_ii=" + QString::number(sheet)),
        20);
    EXPECT_EQ(stockOf(warehouseA, black), "5/1");
    expectStockSound();
}

TEST_F(ReservationTest, TwoLinesWantTheLastStock)
{
    const long long first = line(bracket, 15);   // 30 kg of 42
    const long long second = line(bracket, 10);  // 20 kg: only 12 left once the first has its
    // Once the first holds 30 kg at A, A has 0 free and B has 12. The second's 20 kg is then short
    // in total, so it gets the plain shortage refusal, not the one-warehouse one.
    QString refusal = race([&](db::Connection& a) { reservation::takeIntoWork(a, first); },
                           [&](db::Connection& b) { reservation::takeIntoWork(b, second); });
    EXPECT_EQ(refusal, "Недостаточно ТМЦ!");
    // The second line is left as it was: unaccepted, with no issue lines, and the only sheet
    // reserve is the first's 30.
    EXPECT_EQ(
        number("select accept::int from mnf_app.app_spec where id=" + QString::number(second)), 0);
    EXPECT_EQ(count("stk_stocks.spec_out where id_app_spec=" + QString::number(second)), 0);
    EXPECT_EQ(
        number("select sum(reserve) from stk_stocks.stock where id_ii=" + QString::number(sheet)),
        30);
    expectStockSound();

    // The same from the release window, both at warehouse B.
    const long long third = line(bracket, 4);
    // Both ask 8 kg at B, which has 12 free. After one holds 8, only 4 kg are free in all, so the
    // other gets the plain shortage message.
    const long long fourth = line(bracket, 4);
    refusal = race(
        [&](db::Connection& a) {
            reservation::release(a, {third, 4, warehouseB, -1});
        },
        [&](db::Connection& b) {
            reservation::release(b, {fourth, 4, warehouseB, -1});
        });
    EXPECT_EQ(refusal, "Недостаточно ТМЦ!");
    expectStockSound();
}

TEST_F(ReservationTest, TwoWorkstationsOrderForTheSameLine)
{
    using Order = std::function<void(db::Connection&, long long)>;
    // The three orders the cases pair up. Paint after material is refused because a line gets one
    // purchase document of either kind.
    const Order blanks = [](db::Connection& c, long long l) {
        reservation::orderBlanks(c, l, 5, 0);
    };
    const Order material = [](db::Connection& c, long long l) {
        reservation::orderPurchase(c, l, Purchase::Material, 5);
    };
    const Order paint = [](db::Connection& c, long long l) {
        reservation::orderPurchase(c, l, Purchase::Paint, 1);
    };
    struct Case {
        const char* name;
        long long item;
        Order first, second;
        const char* refusal;
        const char* table;
    };
    // Each table string is completed with "=" and the line id by count, and exactly one document
    // must name the line.
    const Case cases[] = {
        {"blanks", post, blanks, blanks, "Заявка на производство заготовок уже создана",
         "mnf_app.app_doc where id_app_spec"},
        {"material", bracket, material, material, "Заявка на закупку МТР уже создана",
         "stk_purchase.purchase_doc where id_app_spec"},
        {"paint after material", bracket, material, paint, "Заявка на закупку краски уже создана",
         "stk_purchase.purchase_doc where id_app_spec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long l = line(c.item, 30, black);
        QString refusal = race([&](db::Connection& a) { c.first(a, l); },
                               [&](db::Connection& b) { c.second(b, l); });
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(count(QStringLiteral("%1=%2").arg(QLatin1String(c.table)).arg(l)), 1);
    }
    // The database itself keeps one request per line, whoever writes it.
    EXPECT_THROW(exec("insert into stk_purchase.purchase_doc(id_app_spec) select id_app_spec "
                      "from stk_purchase.purchase_doc limit 1"),
                 db::Error);
    // Rows with id_app_spec 0 are left out, so the copied value names a line and the insert must
    // clash.
    EXPECT_THROW(exec("insert into mnf_app.app_doc(id_app_spec) select id_app_spec from "
                      "mnf_app.app_doc where id_app_spec <> 0 limit 1"),
                 db::Error);
}

// A line released in part while its request is being deleted: the part becomes a line of
// the request, so the release holds the request first, as the delete does.
TEST_F(ReservationTest, ReleasingPartOfALineWhileItsRequestIsDeleted)
{
    const long long l = line(bracket, 10, black);
    // crossed takes a query over the sheet rows and two actions on separate connections. It gives
    // back each side's error and refusal.
    const auto [release, deletion] = crossed(
        "select id from stk_stocks.stock where id_ii = " + QString::number(sheet),
        [&](db::Connection& a) {
            reservation::release(a, {l, 4, warehouseA, warehouseA});
        },
        [&](db::Connection& b) { requests::deleteRequest(b, request); });
    // The release finishes and the delete is refused, because the request now has a line in work.
    // The request keeps both lines: the 6 left and the 4 split off.
    EXPECT_EQ(release.error, "");
    EXPECT_EQ(release.refusal, "");
    EXPECT_EQ(deletion.error, "");
    EXPECT_EQ(deletion.refusal, QString::fromUtf8(requests::kRequestInWork));
    EXPECT_EQ(count("mnf_app.app_spec where id_app_doc=" + QString::number(request)), 2);
    expectStockSound();
}

// Work undone on one line while another is taken into work: one gives back material and
// paint to rows where the other takes them. A paint row older than a material row must not
// make them wait for each other in a circle.
TEST_F(ClearWorkTest, UndoingWorkWhileAnotherLineIsTaken)
{
    // A second paint row at B, and a new warehouse C holding 50 kg of sheet at 95.
    const long long paintB = plant.stock(warehouseB, black, 5, {.price = 650});
    const long long warehouseC = number("insert into cmn_department.department(s_caption, "
                                        "type) values ('Сырьё В', 2) returning id");
    const long long sheetC = plant.stock(warehouseC, sheet, 50, {.price = 95});
    // The target's work used sheet from C and paint from B.
    exec(QStringLiteral("update accounts_dep.smena_use set id_stock_row = case when "
                        "id_stock_row in (select id from stk_stocks.stock where id_ii = %1) "
                        "then %2 else %3 end where id_smena in (select id from "
                        "accounts_dep.smena where id_doc_item = %4)")
             .arg(sheet)
             .arg(sheetC)
             .arg(paintB)
             .arg(target));
    // Two painted brackets to release with sheet and paint from A. The crossed query picks A's
    // paint row, which this release takes paint from.
    const long long taken = line(bracket, 2, black);
    const auto [release, clearing] = crossed(
        QStringLiteral("select id from stk_stocks.stock where id_ii = %1 and id_stock = %2")
            .arg(black)
            .arg(warehouseA),
        [&](db::Connection& a) {
            reservation::release(a, {taken, 2, warehouseA, warehouseA});
        },
        [&](db::Connection& b) { EXPECT_TRUE(reservation::clearWork(b, target)); });
    EXPECT_EQ(release.error, "");
    EXPECT_EQ(release.refusal, "");
    EXPECT_EQ(clearing.error, "");
    // The release went through, so the line is at state 1.
    EXPECT_EQ(number("select state from mnf_app.app_spec where id=" + QString::number(taken)), 1);
    EXPECT_EQ(count("accounts_dep.smena where id_doc_item=" + QString::number(target)), 0);
    // 15 pieces cut gave 30 kg back to C, 4 painted 0.4 kg to B, reserved for the line again.
    EXPECT_EQ(stockOf(warehouseC, sheet), "80/30");
    // C gets 50 + 30 = 80 with 30 reserved, and B's paint gets 5 + 0.4 = 5.4. Clearing returns to
    // the rows the records used, not to the warehouses the line was issued from.
    EXPECT_EQ(stockOf(warehouseB, black), "5.4/0.4");
    expectStockSound();
}

// ------------------------------------------------------------- failure half-way

TEST_F(ClearWorkTest, AFailureHalfWayLeavesNothingWritten)
{
    // One line per action that needs one. toOrder serves both the blanks and the purchase case;
    // each failure is rolled back, so neither case leaves it ordered for the next.
    const long long toTake = line(bracket, 5, black);
    const long long toOrder = line(post, 5, black);
    const long long toSplit = line(bracket, 10, black);
    struct Case {
        const char* name;
        const char* failingAt;  // the action's last kind of write
        std::function<void()> action;
    };
    const Case cases[] = {
        {"take into work", "update on stk_stocks.stock",
         [&] { reservation::takeIntoWork(connection(), toTake); }},
        {"blanks request", "insert on mnf_app.app_spec",
         [&] { reservation::orderBlanks(connection(), toOrder, 5, -1); }},
        {"purchase request", "insert on stk_purchase.purchase_spec",
         [&] { reservation::orderPurchase(connection(), toOrder, Purchase::Paint, 1); }},
        {"split and release", "update on stk_stocks.stock",
         [&] {
             reservation::release(connection(), {toSplit, 4, warehouseA, warehouseA});
         }},
        {"clear work", "update on accounts_dep.h_tabel",
         [&] { reservation::clearWork(connection(), target); }},
    };
    // A single snapshot before all five cases, so every failing action must leave nothing behind.
    const QString before = workingData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each action must fail at its named write and leave the data exactly as the snapshot.
        expectFailureAt(QLatin1String(c.failingAt), c.action);
        EXPECT_EQ(workingData(), before);
    }
}

}  // namespace
