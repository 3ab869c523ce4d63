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
class ShippingPlant : public PlantFixture<Base> {
protected:
    void build(PlantBuilder& plant) override
    {
        gp1 = plant.department("ГП-1", Department::FinishedGoods);
        gp2 = plant.department("ГП-2", Department::FinishedGoods);
        raw = plant.department("Сырьё", Department::RawMaterials);
        bracket = plant.product("Кронштейн");
        black = plant.paint("RAL 9005", PlantBuilder::kPieces);
        white = plant.paint("RAL 9016", PlantBuilder::kPieces);
        row1 = plant.stock(gp1, bracket, 4, {.price = 50, .colour = black});
        row2 = plant.stock(gp2, bracket, 8, {.price = 50, .colour = black});
        whiteRow = plant.stock(gp1, bracket, 5, {.price = 50, .colour = white});
        rawRow = plant.stock(raw, bracket, 7, {.price = 50, .colour = black});
        customer = plant.customer("Заказчик", "ООО «Заказчик»");
        person = plant.person("Петров П.П.");
        document = plant.request(customer, person, 0, 3);
        line = finishedLine(10);
        otherLine = finishedLine(2);
        shipment = newShipment();
    }

    long long finishedLine(double done)
    {
        return this->plant.finishedLine(document, bracket, done,
                                        {.paint = black, .price = 150, .cost = 50});
    }

    long long newShipment() { return this->plant.shipment(customer, person); }

    // "count/reserve" of the bracket's stock rows, in id order.
    QString stock() { return this->plant.stockRows(bracket); }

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
        return this->contentsOf({"mnf_app.app_spec", "stk_stocks.spec_out", "stk_stocks.stock",
                                 "stk_stocks.spec_out_stock"});
    }

    long long gp1 = 0, gp2 = 0, raw = 0, bracket = 0, black = 0, white = 0;
    long long row1 = 0, row2 = 0, whiteRow = 0, rawRow = 0;
    long long customer = 0, person = 0, document = 0, line = 0, otherLine = 0, shipment = 0;
};
