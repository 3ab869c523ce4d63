/*
 * Releases a chosen quantity of one request line into work. The material comes from a warehouse
 * the user picks, and for a painted line so does the paint. release copies the line, binds the
 * material and paint items to two queries that share one stock SQL, and shows the window with the
 * whole open quantity typed in. "Записать" first checks the quantity against the line and against
 * the chosen warehouses' free stock. It then passes a reservation::Release to reservation::release
 * and closes only when that succeeds.
 */
#include "TForm72.h"

#include <plant/Pieces.h>

#include <requests/RefusalBox.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <db/SqlText.h>
#include <optional>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>

namespace {

// Gives one row per warehouse stock of the item. The free quantity is count minus reserve.
// s_full_caption joins the warehouse, the item and that free quantity, rounded to two decimals,
// into the lookup text.
const char* const k_stock =
    "SELECT d.id, d.s_caption, s.count-s.reserve as cnt, s.id_ii, ii.marka as ii_s_caption, "
    "m.s_identification as msm_s_caption, format('%s - %s - свободно %s %s'::text,d.s_caption, "
    "ii.marka, (s.count-s.reserve)::numeric(10,2), m.s_identification) AS s_full_caption FROM "
    "cmn_department.department d, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, "
    "stk_stocks.stock s where s.id_ii = ii.id and m.id = ii.id_msm and d.id = s.id_stock and "
    "ii.id=:id_ii";

// For example, 2.3449 becomes 2.34.
double round2(double value)
{
    return std::round(value * 100) / 100;
}

// The free quantity the list shows for the chosen warehouse.
double freeAt(db::Query* stock, qint64 warehouse)
{
    // Sums every row whose warehouse id matches, reading each position through rowAt. Rows (5,
    // 3.0), (5, 1.5) and (7, 10) give 4.5 for warehouse 5. A key with no rows gives 0.
    const db::Column& ids = stock->rows().column(stock->fieldIndex(QStringLiteral("id")));
    const db::Column& free = stock->rows().column(stock->fieldIndex(QStringLiteral("cnt")));
    double total = 0;
    for (int position = 0; position < stock->RecordCount(); ++position)
        if (ids.integer(stock->rowAt(position)) == warehouse)
            total += free.number(stock->rowAt(position));
    return total;
}

}  // namespace

TForm72::TForm72(QWidget* parent) : ui::Form(QStringLiteral("Form72"), parent)
{
    setCaption(QStringLiteral("Отпуск в производство (72)"));
    Stock = new db::Query(DataModule6->ADO_DB, this);
    Stock->setObjectName(QStringLiteral("Stock"));
    Stock->setSQL(QString::fromUtf8(k_stock));
    ral_stock = new db::Query(DataModule6->ADO_DB, this);
    ral_stock->setObjectName(QStringLiteral("ral_stock"));
    ral_stock->setSQL(QString::fromUtf8(k_stock));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка на закупку №"));
    Edit1 = ui::make<ui::NumberBox>(GroupBox1, "Edit1");
    Label5 = ui::make<QLabel>(GroupBox1, "Label5");
    cb_stock = ui::make<ui::LookupBox>(GroupBox1, "cb_stock");
    cb_stock->setListSource(Stock, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    cb_ral_stock = ui::make<ui::LookupBox>(GroupBox1, "cb_ral_stock");
    cb_ral_stock->setListSource(ral_stock, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Количество:", Edit1},
                                        {"Label4", "Потребность ТМЦ:", Label5},
                                        {"Label2", "Склад расхода ТМЦ:", cb_stock},
                                        {"Label3", "Склад расхода краски:", cb_ral_stock}}));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    setLayout(ui::column({GroupBox1, buttons.layout()}));
    resize(520, 230);

    // A point typed is the decimal comma the box shows.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for user edits, so the setText below does not trigger this handler
        // again. Replacing one character with another keeps the length, so the saved cursor
        // position stays valid.
        if (!text.contains('.'))
            return;
        int at = Edit1->cursorPosition();
        Edit1->setText(QString(text).replace('.', ','));
        Edit1->setCursorPosition(at);
    });
    ui::on(Edit1, &QLineEdit::editingFinished, this, &TForm72::Edit1Exit);
    ui::on(Button1, &QPushButton::clicked, this, &TForm72::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, [this] { Close(); });
}

void TForm72::release(const Line& line)
{
    line_ = line;
    Stock->setParam(QStringLiteral("id_ii"), line.material);
    db::QueryScope materials(Stock);
    ral_stock->setParam(QStringLiteral("id_ii"), line.paint);
    std::optional<db::QueryScope> paints;
    // The paint scope exists only for a painted line and lives until release returns, like the
    // material scope.
    if (line.paint > 0)
        paints.emplace(ral_stock);
    cb_ral_stock->setEnabled(line.paint > 0);
    // -1 means no warehouse is chosen yet, and checked refuses negative keys.
    cb_stock->setKeyValue(-1);
    cb_ral_stock->setKeyValue(-1);
    Edit1->setText(db::numberText(line.open));
    ShowModal();
}

void TForm72::FormActivate()
{
    Edit1Exit();
}

// The material the typed quantity takes.
void TForm72::Edit1Exit()
{
    // For example, 0.333 per piece times 3 pieces shows 1.
    Label5->setText(db::numberText(round2(line_.materialPerPiece * Edit1->value())));
}

// The checks of the list as shown; the action checks again on the rows it locks.
bool TForm72::checked(double q)
{
    // The first check that fails sets the refusal. For an unpainted line, paint is 0, so the paint
    // checks pass and no paint warehouse is required.
    const bool painted = line_.paint > 0;
    const double material = line_.materialPerPiece * q;
    const double paint = painted ? line_.paintPerPiece * q : 0;
    QString refusal;
    // The negated test also refuses a NaN quantity.
    if (!(q > 0))
        refusal = QString::fromUtf8(reservation::kNotPositive);
    else if (!pieces::whole(q))
        refusal = QString::fromUtf8(pieces::kWholePieces);
    else if (line_.open < q)
        refusal = QString::fromUtf8(reservation::kExcess);
    else if (round2(material - line_.materialFree) > 0)
        refusal = QString::fromUtf8(reservation::kMaterialShort);
    else if (line_.paintFree < paint)
        refusal = QString::fromUtf8(reservation::kPaintShort);
    else if (cb_stock->KeyValue() < 0)
        refusal = QString::fromUtf8(reservation::kNoMaterialWarehouse);
    else if (painted && cb_ral_stock->KeyValue() < 0)
        refusal = QString::fromUtf8(reservation::kNoPaintWarehouse);
    else if (round2(material - freeAt(Stock, cb_stock->KeyValue())) > 0)
        refusal = QString::fromUtf8(reservation::kMaterialShortHere);
    else if (painted && freeAt(ral_stock, cb_ral_stock->KeyValue()) < paint)
        refusal = QString::fromUtf8(reservation::kPaintShortHere);
    if (refusal.isEmpty())
        return true;
    ui::showError(refusal);
    return false;
}

// "Записать".
void TForm72::Button1Click()
{
    // The quantity must pass the box's own number check before its value is read.
    if (!ui::checkNumbers({Edit1}))
        return;
    const double q = Edit1->value();
    // This refreshes the material label for the quantity about to be checked.
    Edit1Exit();
    if (!checked(q))
        return;
    reservation::Release request;
    request.lineId = line_.id;
    request.quantity = q;
    request.materialWarehouse = cb_stock->KeyValue();
    // An unpainted line sends -1 as its paint warehouse.
    request.paintWarehouse = line_.paint > 0 ? cb_ral_stock->KeyValue() : -1;
    // When the attempt fails, the window stays open so the user can change the quantity or the
    // warehouses.
    if (reservation::attempt([&] { reservation::release(*DataModule6->ADO_DB, request); }))
        Close();
}
