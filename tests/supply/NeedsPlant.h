#pragma once

#include <AppFixture.h>
#include <DbFixture.h>
#include <QString>

// A request line of "Кронштейн" waiting in the warehouse (state 1) with its material lines:
// - sheet "Лист" (kg) held in "Сырьё А" (30, 20 reserved) and "Сырьё Б" (12, 4 reserved);
//   paint "RAL 9005" (nomenclature 7) in "Сырьё А" (5, 1 reserved); what "Сырьё А" holds is
//   held for the line's material lines;
// - "Кронштейн" is cut, bent and painted (three operations); "Втулка" has no process;
// - the line: 10 pieces, painted, material line 20 kg at 95, paint line 1 kg at 650, no
//   warehouse chosen for either.
template <typename Base>
class NeedsPlant : public Base {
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
        kg = id("insert into cmn_msm.msm(s_caption, s_identification) values ('Килограмм', "
                "'кг') returning id");
        sheet = item("Лист", 0, 0, kg, 0);
        black = item("RAL 9005", 3, 7, kg, 0);
        bracket = item("Кронштейн", 1, 0, 4, 2);
        bushing = item("Втулка", 1, 0, 4, 0.5);
        long long process = id(QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, "
                                              "id_inventory_items, id_gds) values ('ТП', %1, "
                                              "%2) returning id")
                                   .arg(bracket)
                                   .arg(sheet));
        int order = 1;
        for (const char* step : {"РЕЗКА", "ГИБКА", "ПОКРАСКА"}) {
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
                                      "values (%1, %2, 1, 5, %3, %4)")
                           .arg(process)
                           .arg(type)
                           .arg(bracket)
                           .arg(order++));
        }
        stockRow(warehouseA, sheet, 30, 0);  // the line's material lines reserve 20 and 1
        stockRow(warehouseB, sheet, 12, 4);
        stockRow(warehouseA, black, 5, 0);
        long long customer = id("insert into cmn_contractor.jur_person(s_caption, "
                                "s_full_caption) values ('Заказчик', 'ООО «Заказчик»') "
                                "returning id");
        long long person = id("insert into cmn_contractor.person(s_caption) values ('Петров "
                              "П.П.') returning id");
        request = id(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person, "
                                    "d_mnf, d_out) values (%1, %2, current_date + 7, "
                                    "current_date + 10) returning id")
                         .arg(customer)
                         .arg(person));
        line = waitingLine(bracket, 10, black);
        materialLine = materialOf(line, sheet, 20, 95);
        paintLine = materialOf(line, black, 1, 650);
    }

    long long item(const QString& marka, int type, int nomenclature, long long unit,
                   double massa)
    {
        return this->number(QStringLiteral("insert into cmn_inventory_items.inventory_items("
                                           "marka, id_type, id_nom, id_msm, massa) values "
                                           "('%1', %2, %3, %4, %5) returning id")
                                .arg(marka)
                                .arg(type)
                                .arg(nomenclature)
                                .arg(unit)
                                .arg(massa));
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

    // A request line taken into work: reserved, waiting for its material.
    long long waitingLine(long long what, double cnt, long long paint)
    {
        return this->number(QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, "
                                           "cnt, id_ral, id_gds, price, accept, state) values "
                                           "(%1, %2, %3, %4, %5, 100, true, 1) returning id")
                                .arg(request)
                                .arg(what)
                                .arg(cnt)
                                .arg(paint)
                                .arg(sheet));
    }

    // A material line holding its quantity in "Сырьё А", the row's reserve raised by it.
    long long materialOf(long long requestLine, long long what, double quantity, double price)
    {
        long long id = this->number(QStringLiteral("insert into stk_stocks.spec_out(id_gds, "
                                                   "id_stock_out, cnt_gds, price, d_datetime, "
                                                   "accept, id_app_doc, id_app_spec, id_stock) "
                                                   "values (%1, 0, %2, %3, now(), false, %4, "
                                                   "%5, 0) returning id")
                                        .arg(what)
                                        .arg(quantity)
                                        .arg(price)
                                        .arg(request)
                                        .arg(requestLine));
        this->exec(QStringLiteral("with held as (update stk_stocks.stock set reserve = "
                                  "reserve + %2 where id_stock=%3 and id_ii=%4 returning id) "
                                  "insert into stk_stocks.spec_out_stock(id_spec_out, "
                                  "id_stock_row, cnt) select %1, id, %2 from held")
                       .arg(id)
                       .arg(quantity)
                       .arg(warehouseA)
                       .arg(what));
        return id;
    }

    void from(long long materialLineId, long long warehouse)
    {
        this->exec(QStringLiteral("update stk_stocks.spec_out set id_stock=%1 where id=%2")
                       .arg(warehouse)
                       .arg(materialLineId));
    }

    // Everything issuing writes, as one text: equal before and after means nothing written.
    QString workingData()
    {
        QString all;
        for (const char* table : {"mnf_app.app_spec", "stk_stocks.spec_out", "stk_stocks.stock",
                                  "mnf_proc_tech.tp_operation", "stk_stocks.spec_out_stock"})
            all += this->scalar(QStringLiteral("select coalesce(string_agg(t::text, ';' order "
                                               "by t::text), '') from %1 t")
                                    .arg(QLatin1String(table)))
                + "\n";
        return all;
    }

    // The line's process copy: "operation caption/done/cnt/orderby" in id order.
    std::string processCopy(long long requestLine)
    {
        return this->scalar(QStringLiteral("select coalesce(string_agg(trim(ot.s_caption) || '/' || "
                                           "t.done || '/' || t.cnt || '/' || "
                                           "t.orderby, ' ' order by t.id), '') from "
                                           "mnf_proc_tech.tp_operation t join "
                                           "mnf_operation.operation o on o.id = t.operation_id "
                                           "join mnf_operation.operation_type ot on ot.id = "
                                           "o.id_type where t.app_spec_id=%1")
                                .arg(requestLine))
            .toStdString();
    }

    long long warehouseA = 0, warehouseB = 0, kg = 0;
    long long sheet = 0, black = 0, bracket = 0, bushing = 0;
    long long request = 0, line = 0, materialLine = 0, paintLine = 0;
};
