// Recording and deleting work on their own: counters, stock and timesheet together, the
// refusals, two masters at once, and a failure in the middle.
#include "ShopPlant.h"

#include <db/Connection.h>
#include <functional>
#include <plant/shopfloor/WorkRecords.h>

namespace {

class WorkRecordsTest : public ShopPlant<DbTest> {
protected:
    work::NewRecord on(long long requestLine, const char* stepCaption, double pieces, int hours = 8,
                       long long worker = 0)
    {
        work::NewRecord w;
        w.lineId = requestLine;
        w.pendingOperation = step(requestLine, stepCaption);
        w.workerId = worker ? worker : ivanov;
        w.pieces = pieces;
        w.hours = hours;
        w.date = day;
        w.shift = 1;
        return w;
    }

    long long record(const work::NewRecord& w) { return work::record(connection(), w); }
};

TEST_F(WorkRecordsTest, CuttingTakesTheBlankFromItsWarehouseAndFillsTheTimesheet)
{
    work::NewRecord w = on(line, "РЕЗКА", 4, 6);
    w.defects = 1;
    w.shift = 2;
    const long long id = record(w);

    EXPECT_EQ(scalar(QStringLiteral("select w_id || ' ' || i_id || ' ' || cena || ' ' || "
                                    "trim_scale(kol_vo) || ' ' || brak || ' ' || data || ' ' || "
                                    "smena || ' ' || time || ' ' || ok || ' ' || id_doc || ' ' "
                                    "|| id_doc_item || ' ' || id_gds_use from "
                                    "accounts_dep.smena where id=%1")
                         .arg(id)),
              QStringLiteral("%1 %2 5.0000 4 1 2026-03-12 2 6 no %3 %4 %5")
                  .arg(ivanov)
                  .arg(bracket)
                  .arg(request)
                  .arg(line)
                  .arg(sheet));
    EXPECT_EQ(progress(line), "2 4 4/0/0");
    // 4 pieces of 2 kg from the sheet of "Сырьё А"; "Сырьё Б" and the paint untouched.
    EXPECT_EQ(stock(), "22/12 12/0 5/1");
    EXPECT_EQ(cell(ivanov, 2, day), "6");
    EXPECT_EQ(cell(ivanov, 1, day), "");
}

TEST_F(WorkRecordsTest, TheLastPieceOfAStepStartsTheNextAndOfTheLastStepFinishesTheLine)
{
    record(on(line, "РЕЗКА", 10));
    EXPECT_EQ(progress(line), "2 0 10/0/0");
    record(on(line, "ГИБКА", 3));
    record(on(line, "ГИБКА", 7));
    EXPECT_EQ(progress(line), "2 0 10/10/0");
    EXPECT_EQ(stock(), "10/0 12/0 5/1");  // bending takes nothing
    record(on(line, "ПОКРАСКА", 10));
    EXPECT_EQ(progress(line), "3 10 10/10/10");
    EXPECT_EQ(stock(), "10/0 12/0 4/0");
    EXPECT_EQ(number("select count(*) from accounts_dep.smena"), 4);
}

TEST_F(WorkRecordsTest, RefusalsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<work::NewRecord()> prepare;
        const char* refusal;
    } const cases[] = {
        {"one piece more than open", [&] { return on(line, "РЕЗКА", 11); }, work::kTooMany},
        {"a part of a piece", [&] { return on(line, "РЕЗКА", 2.5); }, work::kWholePieces},
        {"negative pieces", [&] { return on(line, "РЕЗКА", -1); }, work::kNegative},
        {"negative hours", [&] { return on(line, "РЕЗКА", 1, -2); }, work::kNegative},
        {"negative defects",
         [&] {
             auto w = on(line, "РЕЗКА", 1);
             w.defects = -1;
             return w;
         },
         work::kNegative},
        {"more defects than pieces",
         [&] {
             auto w = on(line, "РЕЗКА", 2);
             w.defects = 3;
             return w;
         },
         work::kDefectsAbovePieces},
        {"a shift that is none",
         [&] {
             auto w = on(line, "РЕЗКА", 1);
             w.shift = 5;
             return w;
         },
         work::kBadShift},
        {"a line done meanwhile",
         [&] {
             exec(QStringLiteral("update mnf_app.app_spec set state=3 where id=%1").arg(line));
             return on(line, "РЕЗКА", 1);
         },
         work::kNotInProduction},
        {"a step that is not the pending one any more", [&] { return on(line, "ГИБКА", 1); },
         work::kOperationMoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long long fresh = lineInProduction(10);
        line = fresh;
        work::NewRecord w = c.prepare();
        const QString before = workingData();
        EXPECT_EQ(refusalOf([&] { record(w); }), QString::fromUtf8(c.refusal));
        EXPECT_EQ(workingData(), before);
    }
}

// The timesheet examples: a worker's cell is the sum of his hours of that date and shift, one
// row for the month, the other days and shifts left alone.
TEST_F(WorkRecordsTest, TheTimesheetCellIsTheDaysHoursOfTheShift)
{
    const long long six = record(on(line, "РЕЗКА", 2, 6));
    const long long two = record(on(line, "РЕЗКА", 1, 2));
    auto nextDay = on(line, "РЕЗКА", 1, 5);
    nextDay.date = day.addDays(1);
    const long long other = record(nextDay);
    EXPECT_EQ(cell(ivanov, 1, day), "8");
    EXPECT_EQ(cell(ivanov, 1, day.addDays(1)), "5");
    EXPECT_EQ(
        number(
            QStringLiteral("select count(*) from accounts_dep.h_tabel where w_id=%1").arg(ivanov)),
        1);

    work::remove(connection(), six);
    EXPECT_EQ(cell(ivanov, 1, day), "2");
    work::remove(connection(), two);
    EXPECT_EQ(cell(ivanov, 1, day), "0");
    EXPECT_EQ(cell(ivanov, 1, day.addDays(1)), "5");
    (void)other;
}

TEST_F(WorkRecordsTest, DeletingGivesBackCountersStockAndHours)
{
    const QString before = stock();
    const long long cut = record(on(line, "РЕЗКА", 4, 3));
    work::remove(connection(), cut);
    EXPECT_EQ(progress(line), "2 0 0/0/0");
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(number("select count(*) from accounts_dep.smena"), 0);

    // The record that finished a step: the step is pending again and the line counts it.
    const long long first = record(on(line, "РЕЗКА", 6));
    const long long last = record(on(line, "РЕЗКА", 4));
    EXPECT_EQ(progress(line), "2 0 10/0/0");
    work::remove(connection(), last);
    EXPECT_EQ(progress(line), "2 6 6/0/0");
    record(on(line, "РЕЗКА", 4));
    record(on(line, "ГИБКА", 10));
    const long long painted = record(on(line, "ПОКРАСКА", 10));
    EXPECT_EQ(progress(line), "3 10 10/10/10");
    // A done line whose painting goes is in production again, painting counted.
    work::remove(connection(), painted);
    EXPECT_EQ(progress(line), "2 0 10/10/0");
    EXPECT_EQ(stock(), "10/0 12/0 5/1");
    (void)first;
}

// A step whose record was deleted after the next step began: finished again, it hands the
// line to the next step with what that step has, so the next step cannot pass the line.
TEST_F(WorkRecordsTest, AStepFinishedAgainHandsOverTheNextStepsCount)
{
    record(on(line, "РЕЗКА", 6));
    const long long lastCut = record(on(line, "РЕЗКА", 4));
    record(on(line, "ГИБКА", 3));
    work::remove(connection(), lastCut);
    EXPECT_EQ(progress(line), "2 6 6/3/0");
    record(on(line, "РЕЗКА", 4));
    EXPECT_EQ(progress(line), "2 3 10/3/0");
    EXPECT_EQ(refusalOf([&] { record(on(line, "ГИБКА", 8)); }), work::kTooMany);
    record(on(line, "ГИБКА", 7));
    EXPECT_EQ(progress(line), "2 0 10/10/0");
}

TEST_F(WorkRecordsTest, ARecordClosedOrDeletedMeanwhileIsNotDeleted)
{
    const long long id = record(on(line, "РЕЗКА", 4));
    exec(QStringLiteral("update accounts_dep.smena set ok='ok' where id=%1").arg(id));
    QString before = workingData();
    EXPECT_EQ(refusalOf([&] { work::remove(connection(), id); }),
              QString::fromUtf8(work::kRecordClosed));
    EXPECT_EQ(workingData(), before);

    exec(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(id));
    before = workingData();
    EXPECT_EQ(refusalOf([&] { work::remove(connection(), id); }),
              QString::fromUtf8(work::kRecordGone));
    EXPECT_EQ(workingData(), before);
}

// The second master waits on the line the first holds, then finds what is left open: the
// line never counts more pieces than it has.
TEST_F(WorkRecordsTest, TwoMastersRecordingTheLastPiecesOfALineCannotExceedIt)
{
    const work::NewRecord first = on(line, "РЕЗКА", 6);
    const work::NewRecord second = on(line, "РЕЗКА", 6, 8, petrov);
    EXPECT_EQ(race([&](db::Connection& a) { work::record(a, first); },
                   [&](db::Connection& b) { work::record(b, second); }),
              QString::fromUtf8(work::kTooMany));
    EXPECT_EQ(progress(line), "2 6 6/0/0");
    EXPECT_EQ(number("select count(*) from accounts_dep.smena"), 1);
    EXPECT_EQ(cell(petrov, 1, day), "");
}

// Two workstations write the same worker's day at once (on two lines, so nothing else holds
// them apart): one timesheet row, and the cell holds both records' hours.
TEST_F(WorkRecordsTest, TwoWorkstationsWritingOneTimesheetDayMakeOneRowWithBothHours)
{
    const long long second = lineInProduction(5);
    exec(QStringLiteral("update mnf_proc_tech.tp_operation set done=cnt where app_spec_id=%1 and "
                        "orderby=1")
             .arg(second));
    const work::NewRecord cutting = on(line, "РЕЗКА", 2, 6);
    const work::NewRecord bending = on(second, "ГИБКА", 1, 2);
    EXPECT_EQ(race([&](db::Connection& a) { work::record(a, cutting); },
                   [&](db::Connection& b) { work::record(b, bending); }),
              "");
    EXPECT_EQ(
        number(
            QStringLiteral("select count(*) from accounts_dep.h_tabel where w_id=%1").arg(ivanov)),
        1);
    EXPECT_EQ(cell(ivanov, 1, day), "8");
}

TEST_F(WorkRecordsTest, AFailureHalfWayLeavesNothingWritten)
{
    // The last painting touches everything a record can: counters, state, the paint and the
    // timesheet.
    exec(QStringLiteral("update mnf_proc_tech.tp_operation set done=cnt where app_spec_id=%1 and "
                        "orderby<3")
             .arg(line));
    for (const char* failingAt : {"insert on accounts_dep.smena", "update on mnf_app.app_spec",
                                  "update on mnf_proc_tech.tp_operation",
                                  "update on stk_stocks.stock", "insert on accounts_dep.h_tabel"}) {
        SCOPED_TRACE(failingAt);
        const QString before = workingData();
        expectFailureAt(QLatin1String(failingAt), [&] { record(on(line, "ПОКРАСКА", 10, 4)); });
        EXPECT_EQ(workingData(), before);
    }
    // The same for deleting.
    const long long id = record(on(line, "ПОКРАСКА", 10, 4));
    for (const char* failingAt : {"delete on accounts_dep.smena", "update on mnf_app.app_spec",
                                  "update on stk_stocks.stock", "update on accounts_dep.h_tabel"}) {
        SCOPED_TRACE(failingAt);
        const QString before = workingData();
        expectFailureAt(QLatin1String(failingAt), [&] { work::remove(connection(), id); });
        EXPECT_EQ(workingData(), before);
    }
}

TEST_F(WorkRecordsTest, ABrigadeSharesTheRecordAndEachMembersTimesheet)
{
    const long long id = record(on(line, "РЕЗКА", 10, 8));
    work::addMember(connection(), id, petrov);
    const long long leaving = work::addMember(connection(), id, sidorov);
    work::removeMember(connection(), leaving);
    work::addMember(connection(), id, sidorov);
    EXPECT_EQ(work::divide(connection(), id), 2);
    EXPECT_EQ(scalar("select string_agg(p.s_second_name || ':' || trim_scale(s.kol_vo), ' ' "
                     "order by s.id) from accounts_dep.smena s join cmn_contractor.person p on "
                     "p.id = s.w_id"),
              "Иванов:4 Петров:3 Сидоров:3");
    for (long long worker : {ivanov, petrov, sidorov})
        EXPECT_EQ(cell(worker, 1, day), "8") << worker;
    EXPECT_EQ(number("select count(*) from accounts_dep.person_temp"), 0);
    // The line counts the pieces once.
    EXPECT_EQ(progress(line), "2 0 10/0/0");
}

}  // namespace
