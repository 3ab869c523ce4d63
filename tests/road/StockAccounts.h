#pragma once

#include <db/FirstRow.h>
#include <gtest/gtest.h>

// What must hold after every step of a line's road, whatever its quantities: no stock row
// below zero or reserving more than it holds, each row's reserve the sum of what it holds
// for lines, and the movement log adding up to the stock.
inline void expectStockAccountsAgree(db::Connection& connection, const char* step)
{
    SCOPED_TRACE(step);
    auto rows = [&](const char* sql) { return db::FirstRow(connection, sql).id("n"); };
    EXPECT_EQ(rows("select count(*) as n from stk_stocks.stock where count < 0 or reserve < 0 "
                   "or reserve > count"),
              0);
    EXPECT_EQ(rows("select count(*) as n from stk_stocks.stock s where s.reserve <> "
                   "coalesce((select sum(r.cnt) from stk_stocks.spec_out_stock r where "
                   "r.id_stock_row = s.id), 0)"),
              0)
        << "a row's reserve is what it holds for lines";
    EXPECT_EQ(rows("select count(*) as n from (select id_stock, id_ii, sum(count) as held from "
                   "stk_stocks.stock group by 1, 2) s full join (select id_stock, id_ii, "
                   "sum(cnt) as logged from stk_stocks.stk_move group by 1, 2) m using "
                   "(id_stock, id_ii) where round(coalesce(held, 0), 4) <> "
                   "round(coalesce(logged, 0), 4)"),
              0)
        << "the movement log adds up to the stock";
}
