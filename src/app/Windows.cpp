#include "Windows.h"

#include "Program.h"

#include <TDataModule6.h>
#include <db/QueryScope.h>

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
template <typename T>
void destroy(T*& window)
{
    delete window;
    window = nullptr;
}
} // namespace

void createApplicationWindows()
{
    app::resetProgramEnd();
    // Form1's creation makes the data module and the sign-in window.
    Form1 = new TForm1;
    Form1->FormCreate();
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
    Form7 = new TForm7;
    Form8 = new TForm8;
    Form9 = new TForm9;
    Form10 = new TForm10;
    Form11 = new TForm11;
    Form14 = new TForm14;
    Form26 = new TForm26;
    Form27 = new TForm27;
    Form28 = new TForm28;
    Form29 = new TForm29;
    Form30 = new TForm30;
    Form31 = new TForm31;
    Form32 = new TForm32;
    Form33 = new TForm33;
    Form34 = new TForm34;
    Form35 = new TForm35;
    Form36 = new TForm36;
    Form37 = new TForm37;
    Form38 = new TForm38;
    Form39 = new TForm39;
    Form40 = new TForm40;
    Form41 = new TForm41;
    Form42 = new TForm42;
    Form43 = new TForm43;
    Form44 = new TForm44;
    Form45 = new TForm45;
    Form46 = new TForm46;
    Form47 = new TForm47;
    Form48 = new TForm48;
    Form50 = new TForm50;
    Form51 = new TForm51;
    Form303 = new TForm303;
    Form53 = new TForm53;
    Form54 = new TForm54;
    Form55 = new TForm55;
    Form57 = new TForm57;
    Form58 = new TForm58;
    Form59 = new TForm59;
    Form60 = new TForm60;
    Form61 = new TForm61;
    Form62 = new TForm62;
    Form63 = new TForm63;
    Form65 = new TForm65;
    Form66 = new TForm66;
    Form67 = new TForm67;
    Form68 = new TForm68;
    Form69 = new TForm69;
    Form70 = new TForm70;
    Form71 = new TForm71;
    Form72 = new TForm72;
    Form73 = new TForm73;
    Form74 = new TForm74;
    TimesheetReport = new TTimesheetReport;
    WorkSummaryReport = new TWorkSummaryReport;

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
    destroy(WorkSummaryReport);
    destroy(TimesheetReport);
    destroy(Form74);
    destroy(Form73);
    destroy(Form72);
    destroy(Form71);
    destroy(Form70);
    destroy(Form69);
    destroy(Form68);
    destroy(Form67);
    destroy(Form66);
    destroy(Form65);
    destroy(Form63);
    destroy(Form62);
    destroy(Form61);
    destroy(Form60);
    destroy(Form59);
    destroy(Form58);
    destroy(Form57);
    destroy(Form55);
    destroy(Form54);
    destroy(Form53);
    destroy(Form303);
    destroy(Form51);
    destroy(Form50);
    destroy(Form48);
    destroy(Form47);
    destroy(Form46);
    destroy(Form45);
    destroy(Form44);
    destroy(Form43);
    destroy(Form42);
    destroy(Form41);
    destroy(Form40);
    destroy(Form39);
    destroy(Form38);
    destroy(Form37);
    destroy(Form36);
    destroy(Form35);
    destroy(Form34);
    destroy(Form33);
    destroy(Form32);
    destroy(Form31);
    destroy(Form30);
    destroy(Form29);
    destroy(Form28);
    destroy(Form27);
    destroy(Form26);
    destroy(Form14);
    destroy(Form11);
    destroy(Form10);
    destroy(Form9);
    destroy(Form8);
    destroy(Form7);
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form23);
    destroy(Form1);
    destroy(DataModule6);
}
