#pragma once

#include <AppFixture.h>
#include <DbFixture.h>
#include <QString>

// Finished black brackets ready to ship:
// - "Кронштейн" in "RAL 9005" held in "ГП-1" (4 pieces) and "ГП-2" (8 pieces), both
//   finished-goods warehouses; the same product in white in "ГП-1" (5) and in black in the
//   raw-material warehouse "Сырьё" (7): neither is finished stock of a black bracket;
// - production request of "ООО «Заказчик»" (employee "Петров П.П.") with the line `line`:
//   10 made, none on a shipment request, received into stock, state 3, price 150; and a
//   second black-bracket line `otherLine` of the same request, 2 made;
// - an empty shipment request `shipment` of the same customer and employee.
template <typename Base>
class ShippingPlant : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        auto id = [this](const QString& sql) { return this->number(sql); };
        gp1 = warehouse("ГП-1", 0);
        gp2 = warehouse("ГП-2", 0);
        raw = warehouse("Сырьё", 2);
        bracket = id("insert into cmn_inventory_items.inventory_items(marka, id_type, id_nom, "
                     "id_msm) values ('Кронштейн', 1, 0, 4) returning id");
        black = id("insert into cmn_inventory_items.inventory_items(marka, id_type, id_nom, "
                   "id_msm) values ('RAL 9005', 3, 7, 4) returning id");
        white = id("insert into cmn_inventory_items.inventory_items(marka, id_type, id_nom, "
                   "id_msm) values ('RAL 9016', 3, 7, 4) returning id");
        row1 = stockRow(gp1, black, 4);
        row2 = stockRow(gp2, black, 8);
        whiteRow = stockRow(gp1, white, 5);
        rawRow = stockRow(raw, black, 7);
        customer = id("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values "
                      "('Заказчик', 'ООО «Заказчик»') returning id");
        person = id("insert into cmn_contractor.person(s_caption) values ('Петров П.П.') "
                    "returning id");
        document = id(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person, "
                                     "d_mnf, d_out) values (%1, %2, current_date, current_date "
                                     "+ 3) returning id")
                          .arg(customer)
                          .arg(person));
        line = finishedLine(10);
        otherLine = finishedLine(2);
        shipment = newShipment();
    }

    long long warehouse(const char* caption, int type)
    {
        return this->number(QStringLiteral("insert into cmn_department.department(s_caption, "
                                           "type) values ('%1', %2) returning id")
                                .arg(QString::fromUtf8(caption))
                                .arg(type));
    }

    long long stockRow(long long warehouse, long long colour, double count)
    {
        return this->number(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, "
                                           "id_ral, count, reserve, price) values (%1, %2, %3, "
                                           "%4, 0, 50) returning id")
                                .arg(warehouse)
                                .arg(bracket)
                                .arg(colour)
                                .arg(count));
    }

    long long finishedLine(double done)
    {
        return this->number(QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, "
                                           "cnt, done, id_ral, price, cost_price, accept, "
                                           "state, accept_stock) values (%1, %2, %3, %3, %4, "
                                           "150, 50, true, 3, 2) returning id")
                                .arg(document)
                                .arg(bracket)
                                .arg(done)
                                .arg(black));
    }

    long long newShipment()
    {
        return this->number(QStringLiteral("insert into stk_stocks.stock_out(id_person, "
                                           "id_jur_pers, id_accomp_doc, date_out) values (%1, "
                                           "%2, 0, current_date) returning id")
                                .arg(person)
                                .arg(customer));
    }

    // "count/reserve" of the bracket's stock rows, in id order.
    QString stock()
    {
        return this->scalar(QStringLiteral("select string_agg(trim_scale(count) || '/' || "
                                           "trim_scale(reserve), ' ' order by id) from "
                                           "stk_stocks.stock where id_ii=%1")
                                .arg(bracket));
    }

    // "state shipped" of a production request line.
    QString requestLine(long long id)
    {
        return this->scalar(QStringLiteral("select state || ' ' || trim_scale(shipped) from "
                                           "mnf_app.app_spec where id=%1")
                                .arg(id));
    }

    void confirm(long long shipmentLine)
    {
        this->exec(QStringLiteral("update stk_stocks.spec_out set accept=true where id=%1")
                       .arg(shipmentLine));
    }

    // Everything the actions write, as one text: equal before and after means nothing written.
    QString workingData()
    {
        QString all;
        for (const char* table : {"mnf_app.app_spec", "stk_stocks.spec_out", "stk_stocks.stock",
                                  "stk_stocks.spec_out_stock"})
            all += this->scalar(QStringLiteral("select coalesce(string_agg(t::text, ';' order "
                                               "by t::text), '') from %1 t")
                                    .arg(QLatin1String(table)))
                + "\n";
        return all;
    }

    long long gp1 = 0, gp2 = 0, raw = 0, bracket = 0, black = 0, white = 0;
    long long row1 = 0, row2 = 0, whiteRow = 0, rawRow = 0;
    long long customer = 0, person = 0, document = 0, line = 0, otherLine = 0, shipment = 0;
};
