#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

namespace db {
class Connection;
}

// What a department is, as the windows read its type.
enum class Department { Shop = -1, FinishedGoods = 0, Blanks = 1, RawMaterials = 2 };

// What a piece takes: material (the catalogue's mass), paint, and its cost price.
struct PerPiece {
    double mass = 0;
    double paint = 0;
    double cost = 0;
};

// A stock row besides its count.
struct StockTerms {
    double reserve = 0;  // reserved without a line holding it
    double price = 0;
    qint64 colour = 0;  // finished goods: the paint they are painted in
};

// A request line besides its product and pieces.
struct LineTerms {
    qint64 paint = 0;  // the colour; 0 unpainted
    double price = 100;
    double cost = 0;
};

// An issue line besides its item and quantity.
struct IssueTerms {
    double price = 0;
    qint64 warehouse = 0;  // chosen by the storekeeper; 0 not yet
    bool issued = false;
};

// A work record of a line: the worker, the operation (by its type's caption; the first of
// the line's process when empty), pieces and hours of a day and shift.
struct WorkRecord {
    qint64 worker = 0;
    qint64 line = 0;
    QString operation;
    double pieces = 0;
    int hours = 0;
    QDate date = QDate::currentDate();
    int shift = 1;
};

// A small plant written row by row through the test's connection, one named step a row (or a
// few that belong together); each step returns the new row's id. Values travel bound, never
// in the SQL text.
class PlantBuilder {
public:
    // The connection is asked for at each step: the builder is made before the fixture's
    // database is.
    explicit PlantBuilder(std::function<db::Connection&()> connection);

    // The reference rows' unit "шт", which products and blanks are counted in.
    static constexpr qint64 kPieces = 4;

    // ------------------------------------------------------------------ catalogues
    qint64 department(const QString& caption, Department kind);
    qint64 unit(const QString& caption, const QString& shortName);
    qint64 material(const QString& marka, qint64 unit);
    qint64 paint(const QString& marka, qint64 unit);
    qint64 product(const QString& marka, PerPiece perPiece = {});
    qint64 blank(const QString& marka, PerPiece perPiece = {});
    // The operation type of that caption, made when there is none yet.
    qint64 operationType(const QString& caption);
    struct Step {
        Step(const char* operation, double price = 5) : operation(operation), price(price) {}
        const char* operation;
        double price;
    };
    // The product made from the material by the steps in order; the last yields the product,
    // the others a blank.
    qint64 process(qint64 product, qint64 material, std::initializer_list<Step> steps);

    // ---------------------------------------------------------------------- people
    qint64 customer(const QString& caption, const QString& fullCaption);
    qint64 person(const QString& caption);
    qint64 position(const QString& caption, qint64 department);
    // An employee of the position's department, with the first role; "Иванов И.И." has the
    // surname "Иванов".
    qint64 worker(const QString& name, qint64 position);

    // ----------------------------------------------------------------------- stock
    qint64 stock(qint64 warehouse, qint64 item, double count, StockTerms terms = {});

    // -------------------------------------------------------------------- requests
    // A customer request made today, to be made and shipped that many days on.
    qint64 request(qint64 customer, qint64 person, int daysToMake = 7, int daysToShip = 10);
    // A line being drawn up; its material is its product's process's (none without one).
    qint64 line(qint64 request, qint64 product, double pieces, LineTerms terms = {});
    // A line taken into work, waiting in the warehouse for its material lines to be issued.
    qint64 lineInWarehouse(qint64 request, qint64 product, double pieces, LineTerms terms = {});
    // A line issued to production from `warehouse` with its process copy, nothing done yet.
    // Its material and paint come into the warehouse with it and are held there for its
    // issue lines, so the stock there before stays as free as it was.
    qint64 lineInProduction(qint64 request, qint64 product, double pieces, qint64 warehouse,
                            LineTerms terms = {});
    // A line made whole and received into finished goods.
    qint64 finishedLine(qint64 request, qint64 product, double pieces, LineTerms terms = {});
    // A material or paint line of a request line.
    qint64 issueLine(qint64 requestLine, qint64 item, double quantity, IssueTerms terms = {});
    // The issue line holds `quantity` of its item at the warehouse's stock row, reserved there.
    qint64 hold(qint64 issueLine, qint64 warehouse, double quantity);
    // The line's own copy of its product's process, nothing done.
    void copyProcess(qint64 requestLine);
    // A work record as the journal keeps it, at its operation's price. Counters, stock and
    // timesheet stay as they are.
    qint64 workRecord(const WorkRecord& work);

    // ----------------------------------------------------------------- documents
    // A receipt order into the warehouse, today, from a supplier or a shop (0: nobody yet),
    // with the number of its accompanying document.
    qint64 receiptOrder(qint64 warehouse, qint64 from = 0, const QString& document = "0");
    // A shipment request of the customer, today, made out by the person.
    qint64 shipment(qint64 customer, qint64 person);

    // A purchase request of the supplier, made out by the person, delivered that many days on.
    qint64 purchaseRequest(qint64 supplier, qint64 person, int daysToDelivery = 1);
    // A purchase line buying what it needs; state 0 prepared, 1 released, 2 in stock.
    qint64 purchaseLine(qint64 request, qint64 item, double quantity, double price, int state = 0);

    // ------------------------------------------------------ rows there are, by name
    // Of the demo plant, say; 0 when there is none.
    qint64 itemNamed(const QString& marka);
    qint64 departmentNamed(const QString& caption);
    qint64 counterpartyNamed(const QString& caption);

    // ------------------------------------------------------------- what it holds
    // Stock rows as "count/reserve", in id order: of the item (at the warehouse), or all.
    QString stockRows(qint64 item = 0, qint64 warehouse = 0);

private:
    qint64 insert(const QString& sql, const std::vector<QVariant>& values);
    qint64 idOf(const QString& sql, const QString& name);
    qint64 item(const QString& marka, int type, int nomenclature, qint64 unit,
                const PerPiece& perPiece);
    qint64 requestLine(qint64 request, qint64 product, double pieces, const LineTerms& terms,
                       int state, double done, int inStock);

    std::function<db::Connection&()> connection_;
};
