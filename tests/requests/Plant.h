#pragma once

#include <AppFixture.h>
#include <DbFixture.h>
#include <QString>

// A small plant to take request lines into work in:
// - "Лист" (bought-in sheet, kg) kept in two raw-material warehouses: "Сырьё А" 30 kg at 95,
//   "Сырьё Б" 12 kg at 100; paint "RAL 9005" 5 kg at 650 in "Сырьё А";
// - "Кронштейн": 2 kg of sheet and 0.1 kg of paint a piece; cutting, then painting;
// - "Стойка": 1 blank "Заготовка" a piece (made in the plant from 3 kg of sheet, cost 40),
//   0.2 kg of paint; welding, then painting; no blanks in stock;
// - "Втулка": 0.5 kg of sheet, not painted;
// - one customer request, made today for in a week, shipped in ten days.
template <typename Base>
class PlantTest : public Base {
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
        blanksWarehouse = id("insert into cmn_department.department(s_caption, type) values "
                             "('Склад заготовок', 1) returning id");
        kg = id("insert into cmn_msm.msm(s_caption, s_identification) values ('Килограмм', "
                "'кг') returning id");
        sheet = item("Лист", 0, kg, 0, 0, 0);
        blank = item("Заготовка", 2, 4, 3, 0, 40);
        bracket = item("Кронштейн", 1, 4, 2, 0.1, 0);
        post = item("Стойка", 1, 4, 1, 0.2, 0);
        bushing = item("Втулка", 1, 4, 0.5, 0, 0);
        black = id("insert into cmn_inventory_items.inventory_items(marka, id_type, id_nom, "
                   "id_msm) values ('RAL 9005', 3, 7, "
                   + QString::number(kg) + ") returning id");
        cutting = operationType("РЕЗКА");
        welding = operationType("СВАРКА");
        painting = id("select id from mnf_operation.operation_type where s_caption='ПОКРАСКА'");
        process(blank, sheet, {cutting});
        process(bracket, sheet, {cutting, painting});
        process(post, blank, {welding, painting});
        process(bushing, sheet, {cutting});
        stockRow(warehouseA, sheet, 30, 95);
        stockRow(warehouseB, sheet, 12, 100);
        stockRow(warehouseA, black, 5, 650);
        customer = id("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values "
                      "('Заказчик', 'ООО «Заказчик»') returning id");
        person = id("insert into cmn_contractor.person(s_caption) values ('Петров П.П.') "
                    "returning id");
        request = id(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person, "
                                    "d_mnf, d_out) values (%1, %2, current_date + 7, "
                                    "current_date + 10) returning id")
                         .arg(customer)
                         .arg(person));
    }

    long long item(const QString& marka, int type, long long unit, double massa, double ralCons,
                   double cost)
    {
        return this->number(QStringLiteral("insert into cmn_inventory_items.inventory_items("
                                           "marka, id_type, id_msm, massa, ral, ral_cons, "
                                           "cost_price) values ('%1', %2, %3, %4, %5, %6, %7) "
                                           "returning id")
                                .arg(marka)
                                .arg(type)
                                .arg(unit)
                                .arg(massa)
                                .arg(ralCons > 0 ? "true" : "false")
                                .arg(ralCons)
                                .arg(cost));
    }

    long long operationType(const QString& caption)
    {
        return this->number("insert into mnf_operation.operation_type(s_caption) values ('"
                            + caption + "') returning id");
    }

    long long process(long long product, long long material, std::vector<long long> steps)
    {
        long long id = this->number(QStringLiteral("insert into mnf_proc_tech.proc_tech("
                                                   "s_caption, id_inventory_items, id_gds) "
                                                   "values ('ТП', %1, %2) returning id")
                                        .arg(product)
                                        .arg(material));
        for (size_t i = 0; i < steps.size(); ++i)
            this->exec(QStringLiteral("insert into mnf_operation.operation(id_proc_tech, "
                                      "id_type, id_state, price, id_inventory_items, orderby) "
                                      "values (%1, %2, %3, 5, %4, %5)")
                           .arg(id)
                           .arg(steps[i])
                           .arg(i + 1 == steps.size() ? 0 : 1)
                           .arg(product)
                           .arg(i + 1));
        return id;
    }

    long long stockRow(long long warehouse, long long what, double count, double price)
    {
        return this->number(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, "
                                           "count, price) values (%1, %2, %3, %4) returning id")
                                .arg(warehouse)
                                .arg(what)
                                .arg(count)
                                .arg(price));
    }

    // A line of the customer request; its material is its process's.
    long long line(long long what, double cnt, long long paint = 0)
    {
        return this->number(QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, "
                                           "cnt, id_ral, id_gds, price) select %1, %2, %3, %4, "
                                           "pt.id_gds, 100 from mnf_proc_tech.proc_tech pt "
                                           "where pt.id_inventory_items = %2 returning id")
                                .arg(request)
                                .arg(what)
                                .arg(cnt)
                                .arg(paint));
    }

    // count/reserve of one stock row, as "30/0" with the database's own digits.
    QString stockOf(long long warehouse, long long what)
    {
        return this->scalar(QStringLiteral("select string_agg(trim_scale(count)::text || '/' || "
                                           "trim_scale(reserve)::text, ',' order by id) from "
                                           "stk_stocks.stock where id_stock=%1 and id_ii=%2")
                                .arg(warehouse)
                                .arg(what));
    }

    // Everything the reservation actions write, as one text: equal before and after means
    // nothing was written.
    QString workingData()
    {
        QString all;
        for (const char* table :
             {"mnf_app.app_doc", "mnf_app.app_spec", "stk_stocks.spec_out", "stk_stocks.stock",
              "stk_purchase.purchase_doc", "stk_purchase.purchase_spec", "accounts_dep.smena",
              "accounts_dep.h_tabel", "mnf_proc_tech.tp_operation", "stk_stocks.spec_out_stock",
              "accounts_dep.smena_use"})
            all += this->scalar(QStringLiteral("select md5(coalesce(string_agg(t::text, '|' "
                                               "order by t.id), '')) from %1 t")
                                    .arg(QLatin1String(table)));
        return all;
    }

    long long warehouseA = 0, warehouseB = 0, blanksWarehouse = 0, kg = 0;
    long long sheet = 0, blank = 0, bracket = 0, post = 0, bushing = 0, black = 0;
    long long cutting = 0, welding = 0, painting = 0;
    long long customer = 0, person = 0, request = 0;
};
