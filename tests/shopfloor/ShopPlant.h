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
class ShopPlant : public PlantFixture<Base> {
protected:
    void build(PlantBuilder& plant) override
    {
        warehouseA = plant.department("Сырьё А", Department::RawMaterials);
        warehouseB = plant.department("Сырьё Б", Department::RawMaterials);
        shop = plant.department("Цех", Department::Shop);
        const long long kg = plant.unit("Килограмм", "кг");
        sheet = plant.material("Лист", kg);
        black = plant.paint("RAL 9005", kg);
        bracket = plant.product("Кронштейн", {.mass = 2, .paint = 0.1});
        plant.process(bracket, sheet, {{"РЕЗКА", 5}, {"ГИБКА", 7}, {"ПОКРАСКА", 9}});
        // What a line in production holds comes with the line (lineInProduction).
        plant.stock(warehouseA, sheet, 10, {.price = 1});
        plant.stock(warehouseB, sheet, 12, {.price = 1});
        plant.stock(warehouseA, black, 4, {.price = 1});
        const long long customer = plant.customer("Заказчик", "ООО «Заказчик»");
        const long long fitter = plant.position("Слесарь", shop);
        ivanov = plant.worker("Иванов И.И.", fitter);
        petrov = plant.worker("Петров П.П.", fitter);
        sidorov = plant.worker("Сидоров С.С.", fitter);
        request = plant.request(customer, ivanov);
        line = lineInProduction(10);
    }

    // A line of black brackets issued from "Сырьё А" with its process copy. Its sheet and
    // paint arrive in "Сырьё А" with it and are held there for it.
    long long lineInProduction(double cnt)
    {
        return this->plant.lineInProduction(request, bracket, cnt, warehouseA, {.paint = black});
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
    QString stock() { return this->plant.stockRows(); }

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
        return this->contentsOf({"mnf_app.app_spec", "stk_stocks.stock",
                                 "mnf_proc_tech.tp_operation", "accounts_dep.smena",
                                 "accounts_dep.h_tabel", "accounts_dep.person_temp",
                                 "stk_stocks.spec_out_stock", "accounts_dep.smena_use"});
    }

    const QDate day{2026, 3, 12};  // a Thursday
    long long warehouseA = 0, warehouseB = 0, shop = 0;
    long long sheet = 0, black = 0, bracket = 0;
    long long ivanov = 0, petrov = 0, sidorov = 0;
    long long request = 0, line = 0;
};
