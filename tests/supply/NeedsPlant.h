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
class NeedsPlant : public PlantFixture<Base> {
protected:
    void build(PlantBuilder& plant) override
    {
        warehouseA = plant.department("Сырьё А", Department::RawMaterials);
        warehouseB = plant.department("Сырьё Б", Department::RawMaterials);
        kg = plant.unit("Килограмм", "кг");
        sheet = plant.material("Лист", kg);
        black = plant.paint("RAL 9005", kg);
        bracket = plant.product("Кронштейн", {.mass = 2});
        bushing = plant.product("Втулка", {.mass = 0.5});
        plant.process(bracket, sheet, {"РЕЗКА", "ГИБКА", "ПОКРАСКА"});
        // Reserved in "Сырьё А" by the line's material lines below, in "Сырьё Б" by others.
        plant.stock(warehouseA, sheet, 30, {.price = 1});
        plant.stock(warehouseB, sheet, 12, {.reserve = 4, .price = 1});
        plant.stock(warehouseA, black, 5, {.price = 1});
        const long long customer = plant.customer("Заказчик", "ООО «Заказчик»");
        request = plant.request(customer, plant.person("Петров П.П."));
        line = waitingLine(bracket, 10, black);
        materialLine = materialOf(line, sheet, 20, 95);
        paintLine = materialOf(line, black, 1, 650);
    }

    // A request line taken into work: reserved, waiting for its material.
    long long waitingLine(long long what, double cnt, long long paint)
    {
        return this->plant.lineInWarehouse(request, what, cnt, {.paint = paint});
    }

    // A material line holding its quantity in "Сырьё А".
    long long materialOf(long long requestLine, long long what, double quantity, double price)
    {
        const long long id = this->plant.issueLine(requestLine, what, quantity, {.price = price});
        this->plant.hold(id, warehouseA, quantity);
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
        return this->contentsOf({"mnf_app.app_spec", "stk_stocks.spec_out", "stk_stocks.stock",
                                 "mnf_proc_tech.tp_operation", "stk_stocks.spec_out_stock"});
    }

    // The line's process copy: "operation caption/done/cnt/orderby" in id order.
    std::string processCopy(long long requestLine)
    {
        return this
            ->scalar(QStringLiteral("select coalesce(string_agg(trim(ot.s_caption) || '/' || "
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
