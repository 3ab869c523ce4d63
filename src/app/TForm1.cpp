/*
 * Builds the main menu window: a drawn logo, a menu bar whose items open the program's browse
 * windows, a hidden button for Esc, and a timer that repeats the build-stamp check. FormCreate
 * must run after the constructor: it makes the shared data module on a superuser connection,
 * starts the timer and shows the sign-in window. The sign-in later calls showConnection and then
 * openMenu, which sets the rights and shows this window modally. Each menu handler calls browse on
 * a global window pointer that createApplicationWindows fills, so those windows must exist before
 * an item is chosen.
 */
#include "TForm1.h"

#include <app/BuildStamp.h>
#include <app/ConnectionChoice.h>
#include <app/Program.h>
#include <app/TForm23.h>
#include <catalogues/TForm26.h>
#include <catalogues/TForm28.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm30.h>
#include <catalogues/TForm32.h>
#include <catalogues/TForm34.h>
#include <catalogues/TForm35.h>
#include <catalogues/TForm5.h>
#include <processes/TForm4.h>
#include <processes/TForm8.h>
#include <reports/TTimesheetReport.h>
#include <reports/TWorkSummaryReport.h>
#include <requests/TForm41.h>
#include <requests/TForm46.h>
#include <requests/TForm55.h>
#include <shipping/TForm67.h>
#include <shopfloor/TForm45.h>
#include <supply/TForm59.h>
#include <supply/TForm60.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm50.h>
#include <warehouses/TForm74.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>

namespace {

// The picture of the main window, 176 x 102: the plant's sign.
QPixmap logo()
{
    // The transparent fill lets the label's background show past the rounded corners.
    QPixmap pixmap(176, 102);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5d, 0x8a));
    p.drawRoundedRect(QRectF(1, 1, 174, 100), 10, 10);
    p.setBrush(QColor(0xe8, 0xee, 0xf2));
    // a gear: a ring with eight teeth
    QPointF centre(38, 51);
    p.save();
    p.translate(centre);
    // Each tooth is drawn straight above the translated origin, then the frame turns 45 degrees; 8
    // × 45 = 360, so the teeth ring the centre evenly. restore undoes the translation and rotation
    // before the ring is drawn at the untransformed centre.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-5, -30, 10, 12));
        p.rotate(45);
    }
    p.restore();
    // The teeth span radius 18 to 30, so a ring of radius 21 overlaps their inner ends by 3 and
    // joins them; the radius-8 hole is drawn in the background colour.
    p.drawEllipse(centre, 21, 21);
    p.setBrush(QColor(0x2f, 0x5d, 0x8a));
    p.drawEllipse(centre, 8, 8);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(QRectF(74, 22, 100, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KIRNO"));
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(QRectF(74, 50, 100, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ERP"));
    return pixmap;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : ui::Form(QStringLiteral("Form1"), parent)
{
    setCaption(QStringLiteral("KIRNO.ERP"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    Image1 = ui::make<QLabel>(this, "Image1");
    Image1->setPixmap(logo());
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    MainMenu1 = ui::make<QMenuBar>(this, "MainMenu1");
    QMenu* catalogues = submenu("N2", QStringLiteral("Справочники"), N2);
    N19 = item(catalogues, "N19", QStringLiteral("Подразделения"));
    N1 = item(catalogues, "N1", QStringLiteral("Персонал"));
    N8 = item(catalogues, "N8", QStringLiteral("Должности"));
    N21 = item(catalogues, "N21", QStringLiteral("Роли"));
    N24 = item(catalogues, "N24", QStringLiteral("Контрагенты"));
    catalogues->addSeparator();
    N9 = item(catalogues, "N9", QStringLiteral("Вид номенклатуры"));
    N3 = item(catalogues, "N3", QStringLiteral("ТМЦ"));
    N6 = item(catalogues, "N6", QStringLiteral("Операции"));
    N4 = item(catalogues, "N4", QStringLiteral("Техпроцессы"));
    catalogues->addSeparator();
    N20 = item(catalogues, "N20", QStringLiteral("Администрарование"));
    QMenu* supply = submenu("N29", QStringLiteral("Снабжение"), N29);
    N30 = item(supply, "N30", QStringLiteral("Потребность"));
    N31 = item(supply, "N31", QStringLiteral("Закупка"));
    QMenu* warehouses = submenu("N13", QStringLiteral("Склады"), N13);
    N15 = item(warehouses, "N15", QStringLiteral("Склад сырья и заготовок"));
    N14 = item(warehouses, "N14", QStringLiteral("Склад ГП и заготовок"));
    N33 = item(warehouses, "N33", QStringLiteral("Движение"));
    QMenu* production = submenu("N18", QStringLiteral("Производство"), N18);
    N25 = item(production, "N25", QStringLiteral("Номенклатура"));
    N26 = item(production, "N26", QStringLiteral("Заявки"));
    N27 = item(production, "N27", QStringLiteral("Табель"));
    QMenu* marketing = submenu("N16", QStringLiteral("Маркетинг"), N16);
    N17 = item(marketing, "N17", QStringLiteral("Заявки в производство"));
    N32 = item(marketing, "N32", QStringLiteral("Заявки на отгрузку"));
    N11 = item(marketing, "N11", QStringLiteral("Табель по времени"));
    QMenu* reports = submenu("N7", QStringLiteral("Отчеты"), N7);
    N10 = item(reports, "N10", QStringLiteral("Сводные отчеты"));
    QMenu* database = submenu("N12", QStringLiteral("База"), N12);
    N28 = item(database, "N28", QStringLiteral("Очистить базу"));
    N5 = item(database, "N5", QStringLiteral("Выход"));

    // Never seen: Esc presses it.
    Button1 = ui::make<QPushButton>(this, "Button1", QString());
    // At zero size it stays out of sight but enabled, so setCancelButton can make Esc click it,
    // and Button1Click closes the window.
    Button1->setFixedSize(0, 0);
    Button1->setFocusPolicy(Qt::NoFocus);
    // Not auto-default, so Enter does not press the hidden button.
    Button1->setAutoDefault(false);
    setCancelButton(Button1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 30000 ms: once FormCreate starts the timer, the build-stamp check runs every 30 seconds.
    Timer1->setInterval(30000);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Image1);
    // A single border of a fixed client area below the menu.
    setClientSize(937, 465 + MainMenu1->sizeHint().height());

    ui::on(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    ui::on(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ui::on(N5, &QAction::triggered, this, &TForm1::N5Click);
    ui::on(N19, &QAction::triggered, this, &TForm1::N19Click);
    ui::on(N1, &QAction::triggered, this, &TForm1::N1Click);
    ui::on(N8, &QAction::triggered, this, &TForm1::N8Click);
    ui::on(N21, &QAction::triggered, this, &TForm1::N21Click);
    ui::on(N24, &QAction::triggered, this, &TForm1::N24Click);
    ui::on(N9, &QAction::triggered, this, &TForm1::N9Click);
    ui::on(N3, &QAction::triggered, this, &TForm1::N3Click);
    ui::on(N6, &QAction::triggered, this, &TForm1::N6Click);
    ui::on(N4, &QAction::triggered, this, &TForm1::N4Click);
    ui::on(N20, &QAction::triggered, this, &TForm1::N20Click);
    ui::on(N30, &QAction::triggered, this, &TForm1::N30Click);
    ui::on(N31, &QAction::triggered, this, &TForm1::N31Click);
    ui::on(N15, &QAction::triggered, this, &TForm1::N15Click);
    ui::on(N14, &QAction::triggered, this, &TForm1::N14Click);
    ui::on(N33, &QAction::triggered, this, &TForm1::N33Click);
    ui::on(N25, &QAction::triggered, this, &TForm1::N25Click);
    ui::on(N26, &QAction::triggered, this, &TForm1::N26Click);
    // N27 (Производство / Табель) is routed to N18Click, which opens Form45; N18 is the submenu's
    // action and gets no handler of its own.
    ui::on(N27, &QAction::triggered, this, &TForm1::N18Click);
    ui::on(N17, &QAction::triggered, this, &TForm1::N17Click);
    ui::on(N32, &QAction::triggered, this, &TForm1::N32Click);
    ui::on(N11, &QAction::triggered, this, &TForm1::N11Click);
    ui::on(N10, &QAction::triggered, this, &TForm1::N10Click);
    ui::on(N28, &QAction::triggered, this, &TForm1::N28Click);
}

// The menu and its action get the same object name, and the action is written to the caller's
// member through the reference. That is how N2, N7 and the other submenu members hold actions that
// openMenu can disable.
QMenu* TForm1::submenu(const char* name, const QString& caption, QAction*& action)
{
    QMenu* menu = MainMenu1->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    action = menu->menuAction();
    action->setObjectName(QLatin1String(name));
    return menu;
}

QAction* TForm1::item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Both creations are guarded by null checks, so a second call reuses the data module and the
// sign-in window and only restarts the timer and shows the window. When the connection fails, the
// throw comes before the timer starts.
void TForm1::FormCreate()
{
    // 1. The data module; its connection opens as the superuser, on the server and database
    // of the command line when it names them, otherwise on the data source.
    if (!DataModule6)
        DataModule6 = new TDataModule6(
            app::chooseConnection(app::commandLine())
                .connectionString(QStringLiteral("sys"), TForm23::superuserPassword()));
    // Runs from here on, also while the sign-in window is up; not before, since a tick needs
    // the data module.
    Timer1->start();
    // 2. The sign-in window, visible from creation: the first window the user sees.
    if (!Form23)
        Form23 = new TForm23;
    Form23->show();
}

void TForm1::openMenu()
{
    // Disabling N2, the submenu's action, turns off the whole Справочники submenu; N11 and N7
    // follow the same right.
    const bool catalogueRights = app::session().mayUseCatalogues();
    N2->setEnabled(catalogueRights);
    N11->setEnabled(catalogueRights);
    N7->setEnabled(catalogueRights);
    // ShowModal blocks until this window closes; only then does the sign-in's Button1Click go on
    // to close the sign-in window.
    ShowModal();
}

void TForm1::FormActivate() {}

void TForm1::Timer1Timer()
{
    // Each tick repeats the check that the sign-in window also makes on activation, so the build
    // stamp is also checked while the menu is open; the check may end the program.
    app::checkBuildStamp();
}

void TForm1::Button1Click()
{
    Close();
}

void TForm1::N5Click()
{
    // Выход does what Esc does: it closes only this window, and the sign-in then closes after the
    // modal run returns.
    Close();
}

// Подразделения
void TForm1::N19Click()
{
    // Like every handler below, this dereferences a global window pointer without a null check, so
    // it relies on createApplicationWindows having made that window.
    Form30->browse();
}

// Персонал
void TForm1::N1Click()
{
    Form5->browse();
}

// Должности
void TForm1::N8Click()
{
    Form26->browse();
}

// Роли
void TForm1::N21Click()
{
    Form32->browse();
}

// Контрагенты
void TForm1::N24Click()
{
    Form34->browse();
}

// Вид номенклатуры
void TForm1::N9Click()
{
    Form28->browse();
}

// ТМЦ
void TForm1::N3Click()
{
    Form3->browse();
}

// Операции
void TForm1::N6Click()
{
    Form8->browse();
}

// Техпроцессы
void TForm1::N4Click()
{
    Form4->browse();
}

// Администрарование
void TForm1::N20Click()
{
    Form35->browse();
}

// Потребность
void TForm1::N30Click()
{
    Form59->browse();
}

// Закупка
void TForm1::N31Click()
{
    Form60->browse();
}

// Склад сырья и заготовок
void TForm1::N15Click()
{
    Form36->browse();
}

// Склад ГП и заготовок
void TForm1::N14Click()
{
    Form50->browse();
}

// Движение
void TForm1::N33Click()
{
    Form74->browse();
}

// Производство / Номенклатура
void TForm1::N25Click()
{
    Form46->browse();
}

// Производство / Заявки
void TForm1::N26Click()
{
    Form55->browse();
}

// Производство / Табель: the production journal
void TForm1::N18Click()
{
    Form45->browse();
}

// Заявки в производство
void TForm1::N17Click()
{
    Form41->browse();
}

// Заявки на отгрузку
void TForm1::N32Click()
{
    Form67->browse();
}

// Табель по времени
void TForm1::N11Click()
{
    TimesheetReport->browse();
}

// Сводные отчеты
void TForm1::N10Click()
{
    WorkSummaryReport->browse();
}

// Очистить базу: all working data goes, the catalogues stay; what work records used goes with
// them and with the stock. One transaction, so a failure part way clears nothing.
void TForm1::N28Click()
{
    // The question is shown with the error icon; any answer but Yes leaves the database untouched.
    if (ui::MessageBox(QStringLiteral("Очистить базу?"), QStringLiteral("Ошибка"),
                       ui::Buttons::YesNo, ui::Icon::Error)
        != ui::mrYes)
        return;
    // Declared before the query is run, so it covers every statement in the batch; commit is
    // reached only when Open returns without throwing.
    db::Transaction transaction(*DataModule6->ADO_DB);
    db::Query* control = DataModule6->Control;
    // Control is a query shared through the data module, so it is closed and cleared to leave only
    // this batch in its text.
    control->Close();
    control->SQL().clear();
    // The batch empties the tables of the mnf_app, stk_stocks and stk_purchase schemas through
    // truncate_tables and five tables named one by one. It also sets cost_price to 0 on every
    // inventory item while keeping the item rows.
    control->SQL() << QStringLiteral(
        "SELECT truncate_tables('mnf_app');\n"
        "truncate table mnf_proc_tech.tp_operation;truncate table accounts_dep.smena;"
        "truncate table accounts_dep.h_tabel;truncate table accounts_dep.person_temp;"
        "truncate table accounts_dep.smena_use;SELECT truncate_tables('stk_stocks');SELECT truncate_tables('stk_purchase');"
        "update cmn_inventory_items.inventory_items set cost_price =0;");
    control->Open();
    transaction.commit();
}
