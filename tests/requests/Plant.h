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
class PlantTest : public PlantFixture<Base> {
protected:
    void build(PlantBuilder& plant) override
    {
        warehouseA = plant.department("Сырьё А", Department::RawMaterials);
        warehouseB = plant.department("Сырьё Б", Department::RawMaterials);
        blanksWarehouse = plant.department("Склад заготовок", Department::Blanks);
        kg = plant.unit("Килограмм", "кг");
        sheet = plant.material("Лист", kg);
        blank = plant.blank("Заготовка", {.mass = 3, .cost = 40});
        bracket = plant.product("Кронштейн", {.mass = 2, .paint = 0.1});
        post = plant.product("Стойка", {.mass = 1, .paint = 0.2});
        bushing = plant.product("Втулка", {.mass = 0.5});
        black = plant.paint("RAL 9005", kg);
        plant.process(blank, sheet, {"РЕЗКА"});
        plant.process(bracket, sheet, {"РЕЗКА", "ПОКРАСКА"});
        plant.process(post, blank, {"СВАРКА", "ПОКРАСКА"});
        plant.process(bushing, sheet, {"РЕЗКА"});
        plant.stock(warehouseA, sheet, 30, {.price = 95});
        plant.stock(warehouseB, sheet, 12, {.price = 100});
        plant.stock(warehouseA, black, 5, {.price = 650});
        customer = plant.customer("Заказчик", "ООО «Заказчик»");
        person = plant.person("Петров П.П.");
        request = plant.request(customer, person);
    }

    // A line of the customer request; its material is its process's.
    long long line(long long what, double cnt, long long paint = 0)
    {
        return this->plant.line(request, what, cnt, {.paint = paint});
    }

    // count/reserve of the item at the warehouse, as "30/0" with the database's own digits.
    QString stockOf(long long warehouse, long long what)
    {
        return this->plant.stockRows(what, warehouse);
    }

    // Everything the reservation actions write, as one text: equal before and after means
    // nothing was written.
    QString workingData()
    {
        return this->contentsOf({"mnf_app.app_doc", "mnf_app.app_spec", "stk_stocks.spec_out",
                                 "stk_stocks.stock", "stk_purchase.purchase_doc",
                                 "stk_purchase.purchase_spec", "accounts_dep.smena",
                                 "accounts_dep.h_tabel", "mnf_proc_tech.tp_operation",
                                 "stk_stocks.spec_out_stock", "accounts_dep.smena_use"});
    }

    long long warehouseA = 0, warehouseB = 0, blanksWarehouse = 0, kg = 0;
    long long sheet = 0, blank = 0, bracket = 0, post = 0, bushing = 0, black = 0;
    long long customer = 0, person = 0, request = 0;
};
