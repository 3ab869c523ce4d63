/*
 * Maps each Act to the name printed for it and lists how many rows one call of an act may add to a
 * table. The name table is indexed by the enum's value, so its entries must follow the enum's
 * declaration order exactly. A new act needs its name inserted at the same position.
 */
#include "Acts.h"

const char* actName(Act act)
{
    static const std::array<const char*, kActCount> names{
        "take_into_work",
        "release",
        "order_blanks",
        "order_purchase",
        "clear_work",
        "delete_request",
        "delete_request_line",
        "add_purchase_line",
        "price_purchase_line",
        "release_purchase_line",
        "delete_purchase_line",
        "delete_purchase_request",
        "receive_from_purchases",
        "accept_receipt_line",
        "delete_receipt_line",
        "delete_receipt_order",
        "mark_finished",
        "unmark_finished",
        "receive_finished",
        "transfer",
        "add_shipment_line",
        "confirm_shipment_line",
        "ship",
        "delete_shipment_line",
        "record_work",
        "divide_work",
        "delete_work_record",
        "choose_warehouse",
        "issue",
        "edit_item",
    };
    // The enum's integer value is the index, so Act::Transfer, the twentieth value (index 19),
    // gives "transfer"; an unlisted trailing act would get a null pointer from the
    // value-initialised rest of the array.
    return names[std::size_t(act)];
}

const std::array<RowLimit, 11>& rowLimits()
{
    // The array's declared size must equal the number of entries. One act may appear once per
    // table it writes to, as Release does for spec_out and app_spec.
    static const std::array<RowLimit, 11> limits{{
        {Act::RecordWork, "accounts_dep.smena", 1},
        // the brigade the stress gives a record has at most two members besides its worker
        {Act::DivideWork, "accounts_dep.smena", 2},
        // the material line and the paint line
        {Act::TakeIntoWork, "stk_stocks.spec_out", 2},
        {Act::Release, "stk_stocks.spec_out", 2},
        {Act::AddShipmentLine, "stk_stocks.spec_out", 1},
        // the part released becomes a line of its own
        {Act::Release, "mnf_app.app_spec", 1},
        {Act::OrderBlanks, "mnf_app.app_spec", 1},
        {Act::OrderBlanks, "mnf_app.app_doc", 1},
        {Act::OrderPurchase, "stk_purchase.purchase_doc", 1},
        {Act::OrderPurchase, "stk_purchase.purchase_spec", 1},
        {Act::AddPurchaseLine, "stk_purchase.purchase_spec", 1},
    }};
    return limits;
}
