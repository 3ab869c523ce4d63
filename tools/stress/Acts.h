#pragma once

#include <array>
#include <cstddef>

// What a workstation asks of the plant: one call of an action function, as its window makes
// it. Each is counted (printed as "actions_<name>") and must have been done in the storm.
enum class Act {
    TakeIntoWork,
    Release,
    OrderBlanks,
    OrderPurchase,
    ClearWork,
    DeleteRequest,
    DeleteRequestLine,
    AddPurchaseLine,
    PricePurchaseLine,
    ReleasePurchaseLine,
    DeletePurchaseLine,
    DeletePurchaseRequest,
    ReceiveFromPurchases,
    AcceptReceiptLine,
    DeleteReceiptLine,
    DeleteReceiptOrder,
    MarkFinished,
    UnmarkFinished,
    ReceiveFinished,
    Transfer,
    AddShipmentLine,
    ConfirmShipmentLine,
    Ship,
    DeleteShipmentLine,
    RecordWork,
    DivideWork,
    DeleteWorkRecord,
    ChooseWarehouse,
    Issue,
    EditItem,
};

inline constexpr std::size_t kActCount = std::size_t(Act::EditItem) + 1;

// The name printed and written to the run's ledger.
const char* actName(Act act);

// The rows one call may make in a table of the plant; more of them, made under one intention
// of a workstation, are an action repeated. Tables not listed for an act: none.
struct RowLimit {
    Act act;
    const char* table;
    int most;
};
const std::array<RowLimit, 11>& rowLimits();
