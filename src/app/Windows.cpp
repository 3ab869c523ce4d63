#include "Windows.h"

#include "Program.h"

#include <Session.h>
#include <TDataModule6.h>
#include <db/QueryScope.h>
#include <iterator>
#include <type_traits>

#include "TForm1.h"
#include "TForm23.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm7.h"
#include "TForm8.h"
#include "TForm9.h"
#include "TForm10.h"
#include "TForm11.h"
#include "TForm14.h"
#include "TForm26.h"
#include "TForm27.h"
#include "TForm28.h"
#include "TForm29.h"
#include "TForm30.h"
#include "TForm31.h"
#include "TForm32.h"
#include "TForm33.h"
#include "TForm34.h"
#include "TForm35.h"
#include "TForm36.h"
#include "TForm37.h"
#include "TForm38.h"
#include "TForm39.h"
#include "TForm40.h"
#include "TForm41.h"
#include "TForm42.h"
#include "TForm43.h"
#include "TForm44.h"
#include "TForm45.h"
#include "TForm46.h"
#include "TForm47.h"
#include "TForm48.h"
#include "TForm50.h"
#include "TForm51.h"
#include "TForm303.h"
#include "TForm53.h"
#include "TForm54.h"
#include "TForm55.h"
#include "TForm57.h"
#include "TForm58.h"
#include "TForm59.h"
#include "TForm60.h"
#include "TForm61.h"
#include "TForm62.h"
#include "TForm63.h"
#include "TForm65.h"
#include "TForm66.h"
#include "TForm67.h"
#include "TForm68.h"
#include "TForm69.h"
#include "TForm70.h"
#include "TForm71.h"
#include "TForm72.h"
#include "TForm73.h"
#include "TForm74.h"
#include "TTimesheetReport.h"
#include "TWorkSummaryReport.h"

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

} // namespace

void createApplicationWindows()
{
    app::resetProgramEnd();
    app::resetSession();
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
