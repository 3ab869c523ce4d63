#include "Windows.h"

#include <app/Program.h>

#include <data/Session.h>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <iterator>
#include <type_traits>
#include <ui/ViewSettings.h>

#include <app/TForm1.h>
#include <app/TForm23.h>
#include <catalogues/TForm14.h>
#include <catalogues/TForm2.h>
#include <catalogues/TForm26.h>
#include <catalogues/TForm27.h>
#include <catalogues/TForm28.h>
#include <catalogues/TForm29.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm30.h>
#include <catalogues/TForm303.h>
#include <catalogues/TForm31.h>
#include <catalogues/TForm32.h>
#include <catalogues/TForm34.h>
#include <catalogues/TForm35.h>
#include <catalogues/TForm5.h>
#include <catalogues/TForm58.h>
#include <catalogues/TForm7.h>
#include <processes/TForm10.h>
#include <processes/TForm33.h>
#include <processes/TForm4.h>
#include <processes/TForm8.h>
#include <processes/TForm9.h>
#include <reports/TTimesheetReport.h>
#include <reports/TWorkSummaryReport.h>
#include <requests/TForm41.h>
#include <requests/TForm42.h>
#include <requests/TForm43.h>
#include <requests/TForm44.h>
#include <requests/TForm46.h>
#include <requests/TForm48.h>
#include <requests/TForm55.h>
#include <requests/TForm72.h>
#include <shipping/TForm67.h>
#include <shipping/TForm68.h>
#include <shipping/TForm69.h>
#include <shipping/TForm70.h>
#include <shipping/TForm71.h>
#include <shopfloor/TForm11.h>
#include <shopfloor/TForm45.h>
#include <supply/TForm47.h>
#include <supply/TForm57.h>
#include <supply/TForm59.h>
#include <supply/TForm60.h>
#include <supply/TForm61.h>
#include <supply/TForm62.h>
#include <supply/TForm63.h>
#include <supply/TForm65.h>
#include <supply/TForm66.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm37.h>
#include <warehouses/TForm38.h>
#include <warehouses/TForm39.h>
#include <warehouses/TForm40.h>
#include <warehouses/TForm50.h>
#include <warehouses/TForm51.h>
#include <warehouses/TForm53.h>
#include <warehouses/TForm54.h>
#include <warehouses/TForm73.h>
#include <warehouses/TForm74.h>

namespace {

// A window the application owns: how it is made and how it goes, emptying the global
// pointer that holds it.
struct OwnedWindow {
    void (*create)();
    void (*destroy)();
};

template <auto& global>
void release()
{
    delete global;
    global = nullptr;
}

template <auto& global>
constexpr OwnedWindow window()
{
    using Window = std::remove_pointer_t<std::remove_reference_t<decltype(global)>>;
    return {[] { global = new Window; }, &release<global>};
}

// One the main window's creation makes; the table only lets it go.
template <auto& global>
constexpr OwnedWindow madeByMainWindow()
{
    return {[] {}, &release<global>};
}

// In start-up order: some windows use earlier ones in their constructors. They go in the
// reverse order, the data module last.
const OwnedWindow ownedWindows[] = {
    madeByMainWindow<DataModule6>(),
    // Its creation makes the data module and shows the sign-in window; it throws when the
    // stored connection cannot be opened, leaving Form1 without a data module.
    {[] {
         Form1 = new TForm1;
         Form1->FormCreate();
     },
     &release<Form1>},
    madeByMainWindow<Form23>(),
    window<Form2>(),
    window<Form3>(),
    window<Form4>(),
    window<Form5>(),
    window<Form7>(),
    window<Form8>(),
    window<Form9>(),
    window<Form10>(),
    window<Form11>(),
    window<Form14>(),
    window<Form26>(),
    window<Form27>(),
    window<Form28>(),
    window<Form29>(),
    window<Form30>(),
    window<Form31>(),
    window<Form32>(),
    window<Form33>(),
    window<Form34>(),
    window<Form35>(),
    window<Form36>(),
    window<Form37>(),
    window<Form38>(),
    window<Form39>(),
    window<Form40>(),
    window<Form41>(),
    window<Form42>(),
    window<Form43>(),
    window<Form44>(),
    window<Form45>(),
    window<Form46>(),
    window<Form47>(),
    window<Form48>(),
    window<Form50>(),
    window<Form51>(),
    window<Form303>(),
    window<Form53>(),
    window<Form54>(),
    window<Form55>(),
    window<Form57>(),
    window<Form58>(),
    window<Form59>(),
    window<Form60>(),
    window<Form61>(),
    window<Form62>(),
    window<Form63>(),
    window<Form65>(),
    window<Form66>(),
    window<Form67>(),
    window<Form68>(),
    window<Form69>(),
    window<Form70>(),
    window<Form71>(),
    window<Form72>(),
    window<Form73>(),
    window<Form74>(),
    window<TimesheetReport>(),
    window<WorkSummaryReport>(),
};

}  // namespace

void createApplicationWindows()
{
    app::resetProgramEnd();
    app::resetSession();
    // What a user sets in a window is kept for their login.
    ui::setViewOwner([] { return app::session().login; });
    for (const OwnedWindow& owned : ownedWindows)
        owned.create();

    // The item list lives below the processes it opens from its "ТП" button.
    Form3->showItemProcesses = [](qint64 itemId, const QString& marka) {
        Form4->browseItem(itemId, marka);
    };
    // Purchase requests made while taking lines into work show in the purchase list.
    Form55->purchaseRequestsChanged = [] { Form60->refreshList(); };
    Form48->purchaseRequestsChanged = [] { Form60->refreshList(); };
    // The stock list's issue, and the receipt lines' purchase picker.
    Form36->issueToProduction = [] { Form47->browse(); };
    // The finished-goods stock list's shipment requests.
    Form50->shipments = [] { Form67->browseWarehouse(); };
    Form38->addFromPurchases = [](qint64 orderId) { Form65->pickInto(orderId); };
}

void destroyApplicationWindows()
{
    for (auto owned = std::rbegin(ownedWindows); owned != std::rend(ownedWindows); ++owned)
        owned->destroy();
}
