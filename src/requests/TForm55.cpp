/*
 * Lists every request line with its material and paint needs and free stock. By default only lines
 * with something left to make are shown. A double-click either takes the whole current line into
 * work or, when stock falls short, orders just the shortfall as blanks or a purchase, plus the
 * paint. After an action the list is re-read and the cursor returns to the same line. When the
 * window is opened from the journal, a clear-work button is shown for that session only.
 */
#include "TForm55.h"

#include <requests/RefusalBox.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <cmath>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// For example, 0.00004 becomes 0. orderMissing uses this so that a shortfall below 0.00005 counts
// as none.
double round4(double value)
{
    return std::round(value * 10000) / 10000;
}

}  // namespace

using reservation::attempt;

TForm55::TForm55(QWidget* parent) : ui::Form(QStringLiteral("Form55"), parent)
{
    setCaption(QStringLiteral("Заявки в производство (55)"));
    app_spec = new db::Query(DataModule6->ADO_DB, this);
    app_spec->setObjectName(QStringLiteral("app_spec"));
    app_spec->setSQL(QStringLiteral("select * from mnf_app.v_app_spec55"));
    // Every request line of the years: each line's names and stock looked up as it comes.
    app_spec->setPlannedForFirstScreen(true);
    // The filter is only defined here. CheckBox1Click turns it on or off, and FormActivate calls
    // it each time the window activates.
    app_spec->setFilter(QStringLiteral("cnt_done>0"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(app_spec);
    DBGridEh1->addColumns({{"ii_s_caption", "Изделие", 200},
                           {"id_app_doc", "Заявка", 60},
                           {"ad_id_app_doc", "Основание", 70},
                           {"done", "Готово", 60},
                           {"cnt_done", "Сделать", 60},
                           {"msm_s_caption", "Ед. изм.", 60},
                           {"yesno", "Резерв", 55},
                           {"ral_s_caption", "Краска", 120},
                           {"ral_need", "Потреб. краски", 90},
                           {"stk_ral", "Склад краска", 90},
                           {"gds_s_caption", "ТМЦ", 180},
                           {"gds_need", "Потреб. ТМЦ", 90},
                           {"stk_gds", "Склад ТМЦ", 90},
                           {"yesno_stk", "Принято", 60}});
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Все"));
    ui::ButtonRow buttons(*this);
    buttons.left(CheckBox1)
        .left(Button1, "Button1", QStringLiteral("Очистить работы"))
        .exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(1250, 520);

    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm55::DBGridEh1DblClick);
    ui::on(CheckBox1, &QCheckBox::clicked, this, &TForm55::CheckBox1Click);
    ui::on(Button1, &QPushButton::clicked, this, &TForm55::Button1Click);
    ui::on(Button4, &QPushButton::clicked, this, [this] { Close(); });

    // Hidden by default. Only browseFromJournal shows it, for the length of its modal session.
    Button1->setVisible(false);
}

void TForm55::browse()
{
    db::QueryScope lines(app_spec);
    ShowModal();
}

void TForm55::browseFromJournal()
{
    db::QueryScope lines(app_spec);
    Button1->setVisible(true);
    // The guard hides the button again however ShowModal is left, including by an exception.
    auto hide = qScopeGuard([this] { Button1->setVisible(false); });
    ShowModal();
}

// "Все": lines with nothing left to make show too.
void TForm55::CheckBox1Click()
{
    // An unchecked box (the default) keeps the cnt_done>0 filter on.
    app_spec->setFiltered(!CheckBox1->isChecked());
}

void TForm55::FormActivate()
{
    CheckBox1Click();
}

void TForm55::DBGridEh1DblClick()
{
    if (!app_spec->Active() || app_spec->IsEmpty())
        return;
    auto field = [this](const char* name) { return app_spec->FieldByName(QLatin1String(name)); };
    if (field("accept").asBoolean()) {
        ui::showError(QString::fromUtf8(reservation::kTaken));
        return;
    }
    const double gdsNeed = field("gds_need").asFloat();
    const double ralNeed = field("ral_need").asFloat();
    // Unlike the reserve window, this compares stock with the need itself. For example, gds_need
    // 10 and stk_gds 8 go to orderMissing, which orders the 2 missing.
    if (field("stk_gds").asFloat() < gdsNeed || field("stk_ral").asFloat() < ralNeed) {
        orderMissing();
        return;
    }
    // This is reached only when the stock covers the need, so a zero need here is refused rather
    // than taken into work.
    if (gdsNeed == 0) {
        ui::showError(QString::fromUtf8(reservation::kNoMaterialNeed));
        return;
    }
    if (ralNeed == 0 && field("id_ral").asInteger() != 0) {
        ui::showError(QString::fromUtf8(reservation::kNoPaintNeed));
        return;
    }
    // Another workstation may have taken the line or the stock since the list was read: the
    // action decides on the rows as they are now, and the list shows what it decided.
    const qint64 line = field("id").asInteger();
    // The outcome of attempt is ignored. The re-read below runs either way, so the list shows
    // whatever state the database is in now.
    attempt([line] { reservation::takeIntoWork(*DataModule6->ADO_DB, line); });
    reread(line);
}

// The list has no order of its own: after re-reading, the cursor goes back to the line.
void TForm55::reread(qint64 line)
{
    app_spec->Refresh();
    // Locate puts the cursor back on the same line id once the refreshed rows are in.
    app_spec->Locate(QStringLiteral("id"), line);
}

// The stock does not cover the line: blanks or bought-in material for what it lacks, then
// paint.
void TForm55::orderMissing()
{
    auto field = [this](const char* name) { return app_spec->FieldByName(QLatin1String(name)); };
    const qint64 line = field("id").asInteger();
    const bool blanks = field("id_type_gds").asInteger() != 0;
    // Only the missing part is ordered. For example, need 10 and stock 9.99996 give 0.00004, which
    // rounds to 0, so nothing is ordered.
    const double materialShort = round4(field("gds_need").asFloat() - field("stk_gds").asFloat());
    const double paintShort = round4(field("ral_need").asFloat() - field("stk_ral").asFloat());
    db::Connection& connection = *DataModule6->ADO_DB;

    if (materialShort > 0) {
        if (blanks) {
            bool created =
                attempt([&] { reservation::orderBlanks(connection, line, materialShort, 0); });
            // Blanks re-read the list whether or not they were created. Purchases do not re-read
            // it, but they do notify the purchase list.
            reread(line);
            if (created)
                ui::showNotice(QStringLiteral("Создана заявка на производство заготовок"));
        } else if (attempt([&] {
                       reservation::orderPurchase(connection, line, reservation::Purchase::Material,
                                                  materialShort);
                   })) {
            purchased();
            ui::showNotice(QStringLiteral("Создана заявка на закупку МТР"));
        }
    }
    if (paintShort > 0 && attempt([&] {
            reservation::orderPurchase(connection, line, reservation::Purchase::Paint, paintShort);
        })) {
        purchased();
        ui::showNotice(QStringLiteral("Создана заявка на закупку краски"));
    }
    // This case arises only when every shortfall that led here rounded down to zero, so no order
    // was made.
    if (materialShort <= 0 && paintShort <= 0)
        ui::showError(QStringLiteral("Свободного остатка не хватает меньше чем на 0,0001: заявку "
                                     "на такую нехватку не создают, а зарезервировать строку "
                                     "целиком нельзя."));
}

void TForm55::purchased()
{
    if (purchaseRequestsChanged)
        purchaseRequestsChanged();
}

// "Очистить работы": the line's recorded work is undone, without a question.
void TForm55::Button1Click()
{
    if (!app_spec->Active() || app_spec->IsEmpty())
        return;
    const qint64 line = app_spec->FieldByName("id").asInteger();
    // clearWork runs with no confirmation. The list is re-read only when it returns true.
    if (reservation::clearWork(*DataModule6->ADO_DB, line))
        reread(line);
}
