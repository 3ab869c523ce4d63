#pragma once

#include <AppFixture.h>
#include <DbFixture.h>
#include <QDate>
#include <QString>

// A shop with one request line in production:
// - "Кронштейн" (2 kg of sheet and 0.1 kg of paint a piece) is cut (5 р.), bent (7 р.) and
//   painted (9 р.), in that order;
// - sheet "Лист" in "Сырьё А" 30 kg, 20 reserved, and in "Сырьё Б" 12 kg; paint
//   "RAL 9005" in "Сырьё А" 5 kg, 1 reserved;
// - the line: 10 black brackets, its sheet (20 kg) and paint (1 kg) issued from "Сырьё А"
//   and held reserved there for it, its process copy with nothing done yet;
// - the workers Иванов, Петров and Сидоров of the shop.
template <typename Base>
class ShopPlant : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        auto id = [this](const QString& sql) { return this->number(sql); };
        warehouseA = id("insert into cmn_department.department(s_caption, type) values "
                        "('Сырьё А', 2) returning id");
        warehouseB = id("insert into cmn_department.department(s_caption, type) values "
                        "('Сырьё Б', 2) returning id");
        shop = id("insert into cmn_department.department(s_caption, type) values ('Цех', -1) "
                  "returning id");
        long long kg = id("insert into cmn_msm.msm(s_caption, s_identification) values "
                          "('Килограмм', 'кг') returning id");
        sheet = item("Лист", 0, 0, kg, 0, 0);
        black = item("RAL 9005", 3, 7, kg, 0, 0);
        bracket = item("Кронштейн", 1, 0, 4, 2, 0.1);
        process = id(QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, "
                                    "id_inventory_items, id_gds) values ('ТП', %1, %2) "
                                    "returning id")
                         .arg(bracket)
                         .arg(sheet));
        int order = 1;
        for (auto [step, price] : {std::pair{"РЕЗКА", 5}, {"ГИБКА", 7}, {"ПОКРАСКА", 9}}) {
            long long type = id(QStringLiteral("select coalesce((select id from "
                                               "mnf_operation.operation_type where s_caption="
                                               "'%1'), 0)")
                                    .arg(QString::fromUtf8(step)));
            if (type == 0)
                type = id(QStringLiteral("insert into mnf_operation.operation_type(s_caption) "
                                         "values ('%1') returning id")
                              .arg(QString::fromUtf8(step)));
            this->exec(QStringLiteral("insert into mnf_operation.operation(id_proc_tech, "
                                      "id_type, id_state, price, id_inventory_items, orderby) "
                                      "values (%1, %2, %3, %4, %5, %6)")
                           .arg(process)
                           .arg(type)
                           .arg(order == 3 ? 0 : 1)
                           .arg(price)
                           .arg(bracket)
                           .arg(order));
            ++order;
        }
        // What a line in production holds comes with the line (lineInProduction).
        stockRow(warehouseA, sheet, 10, 0);
        stockRow(warehouseB, sheet, 12, 0);
        stockRow(warehouseA, black, 4, 0);
        long long customer = id("insert into cmn_contractor.jur_person(s_caption, "
                                "s_full_caption) values ('Заказчик', 'ООО «Заказчик»') "
                                "returning id");
        long long position = id(QStringLiteral("insert into hrms_staffpos.staffpos(s_caption, "
                                               "id_department) values ('Слесарь', %1) "
                                               "returning id")
                                    .arg(shop));
        long long role = id("select min(id) from adm_role.roles");
        auto worker = [&](const char* name) {
            return id(QStringLiteral("insert into cmn_contractor.person(s_caption, "
                                     "s_second_name, b_employee, id_staffpos, id_department, "
                                     "id_role) values ('%1', '%2', true, %3, %4, %5) returning id")
                          .arg(QString::fromUtf8(name), QString::fromUtf8(name).section(' ', 0, 0))
                          .arg(position)
                          .arg(shop)
                          .arg(role));
        };
        ivanov = worker("Иванов И.И.");
        petrov = worker("Петров П.П.");
        sidorov = worker("Сидоров С.С.");
        request = id(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person, "
                                    "d_mnf, d_out) values (%1, %2, current_date + 7, "
                                    "current_date + 10) returning id")
                         .arg(customer)
                         .arg(ivanov));
        line = lineInProduction(10);
    }

    long long item(const QString& marka, int type, int nomenclature, long long unit,
                   double massa, double ralCons)
    {
        return this->number(QStringLiteral("insert into cmn_inventory_items.inventory_items("
                                           "marka, id_type, id_nom, id_msm, massa, ral_cons) "
                                           "values ('%1', %2, %3, %4, %5, %6) returning id")
                                .arg(marka)
                                .arg(type)
                                .arg(nomenclature)
                                .arg(unit)
                                .arg(massa)
                                .arg(ralCons));
    }

    void stockRow(long long warehouse, long long what, double count, double reserve)
    {
        const long long id = this->number(QStringLiteral("insert into stk_stocks.stock("
                                                         "id_stock, id_ii, count, price) values "
                                                         "(%1, %2, %3, 1) returning id")
                                              .arg(warehouse)
                                              .arg(what)
                                              .arg(count));
        this->reserveElsewhere(QStringLiteral("id = %1").arg(id), QString::number(reserve));
    }

    // A line of black brackets issued from "Сырьё А" with its process copy. Its sheet and
    // paint arrive in "Сырьё А" with it and are held there for it.
    long long lineInProduction(double cnt)
    {
        // The reserves and their reservations together, as the database keeps them.
        db::Transaction tx(this->connection());
        long long l = this->number(
            QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, "
                           "price, accept, state) values (%1, %2, %3, %4, %5, 100, true, 2) "
                           "returning id")
                .arg(request)
                .arg(bracket)
                .arg(cnt)
                .arg(black)
                .arg(sheet));
        for (auto [what, quantity] : {std::pair{sheet, 2 * cnt}, {black, 0.1 * cnt}}) {
            long long row = this->number(QStringLiteral("update stk_stocks.stock set count = "
                                                        "count + %1, reserve = reserve + %1 "
                                                        "where id_stock=%2 and id_ii=%3 "
                                                        "returning id")
                                             .arg(quantity)
                                             .arg(warehouseA)
                                             .arg(what));
            long long issueLine = this->number(
                QStringLiteral("insert into stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, "
                               "price, d_datetime, accept, id_app_doc, id_app_spec, id_stock) "
                               "values (%1, 0, %2, 1, now(), true, %3, %4, %5) returning id")
                    .arg(what)
                    .arg(quantity)
                    .arg(request)
                    .arg(l)
                    .arg(warehouseA));
            this->exec(QStringLiteral("insert into stk_stocks.spec_out_stock(id_spec_out, "
                                      "id_stock_row, cnt) values (%1, %2, %3)")
                           .arg(issueLine)
                           .arg(row)
                           .arg(quantity));
        }
        this->exec(QStringLiteral("insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, "
                                  "operation_id, done, cnt, orderby) select %1, o.id_proc_tech, "
                                  "o.id, 0, %2, o.orderby from mnf_operation.operation o where "
                                  "o.id_proc_tech=%3 order by o.orderby")
                       .arg(l)
                       .arg(cnt)
                       .arg(process));
        tx.commit();
        return l;
    }

    // The process copy's row of the line's step ("РЕЗКА", "ГИБКА", "ПОКРАСКА").
    long long step(long long requestLine, const char* caption)
    {
        return this->number(QStringLiteral("select t.id from mnf_proc_tech.tp_operation t join "
                                           "mnf_operation.operation o on o.id = t.operation_id "
                                           "join mnf_operation.operation_type ot on ot.id = "
                                           "o.id_type where t.app_spec_id=%1 and ot.s_caption="
                                           "'%2'")
                                .arg(requestLine)
                                .arg(QString::fromUtf8(caption)));
    }

    // The line as "state done" and its process copy as "done/done/done".
    QString progress(long long requestLine)
    {
        return this->scalar(QStringLiteral("select a.state || ' ' || trim_scale(a.done) || ' ' || "
                                           "(select string_agg(trim_scale(t.done)::text, '/' "
                                           "order by t.orderby) from "
                                           "mnf_proc_tech.tp_operation t where t.app_spec_id = "
                                           "a.id) from mnf_app.app_spec a where a.id=%1")
                                .arg(requestLine));
    }

    // Stock rows as "count/reserve": sheet in А, sheet in Б, paint in А.
    QString stock()
    {
        return this->scalar("select string_agg(trim_scale(count) || '/' || trim_scale(reserve), "
                            "' ' order by id) from stk_stocks.stock");
    }

    // A worker's timesheet cell of a date and shift; "" when there is no row.
    QString cell(long long worker, int shift, const QDate& date)
    {
        return this->scalar(QStringLiteral("select coalesce(d%1::text, 'null') from "
                                           "accounts_dep.h_tabel where w_id=%2 and smena=%3 and "
                                           "month=%4 and year=%5")
                                .arg(date.day())
                                .arg(worker)
                                .arg(shift)
                                .arg(date.month())
                                .arg(date.year()));
    }

    // Everything recording work writes, as one text: equal before and after means nothing
    // written.
    QString workingData()
    {
        QString all;
        for (const char* table :
             {"mnf_app.app_spec", "stk_stocks.stock", "mnf_proc_tech.tp_operation",
              "accounts_dep.smena", "accounts_dep.h_tabel", "accounts_dep.person_temp",
              "stk_stocks.spec_out_stock", "accounts_dep.smena_use"})
            all += this->scalar(QStringLiteral("select coalesce(string_agg(t::text, ';' order "
                                               "by t::text), '') from %1 t")
                                    .arg(QLatin1String(table)))
                + "\n";
        return all;
    }

    const QDate day{2026, 3, 12};  // a Thursday
    long long warehouseA = 0, warehouseB = 0, shop = 0;
    long long sheet = 0, black = 0, bracket = 0, process = 0;
    long long ivanov = 0, petrov = 0, sidorov = 0;
    long long request = 0, line = 0;
};
