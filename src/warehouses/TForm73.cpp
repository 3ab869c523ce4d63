/*
 * Moves a quantity from one stock row to another warehouse. openForStockRow reads the row with its
 * free quantity (count minus reserve), narrows the warehouse list by the list the row came from,
 * and shows the window modally. Choosing a warehouse fills in the free quantity of the same item
 * and colour there. Button1Click checks the entry and calls transfers::transfer, and its result
 * becomes openForStockRow's return value. When the window returns, all three queries are closed
 * and the warehouse filter is dropped.
 */
#include "TForm73.h"

#include <plant/warehouses/Transfers.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

TForm73::TForm73(QWidget* parent) : ui::Form(QStringLiteral("Form73"), parent)
{
    setCaption(QStringLiteral("Перемещение (73)"));
    source = new db::Query(DataModule6->ADO_DB, this);
    source->setSQL(QStringLiteral(
        "select s.*, (s.count - s.reserve) as balance, ii.marka as ii_caption, d.s_caption as "
        "d_caption from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, "
        "cmn_department.department d where s.id_ii = ii.id and s.id_stock = d.id and s.id = "
        ":id"));
    Stock = new db::Query(DataModule6->ADO_DB, this);
    Stock->setObjectName(QStringLiteral("Stock"));
    Stock->setSQL(QStringLiteral("select * from cmn_department.department d"));
    balance = new db::Query(DataModule6->ADO_DB, this);
    balance->setObjectName(QStringLiteral("balance"));
    // The colour too: a coloured product goes into the row of its own colour.
    balance->setSQL(QStringLiteral("select count-reserve as balance from stk_stocks.stock where "
                                   "id_ii=:id_ii and id_stock =:id_stock and id_ral=:id_ral"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    DBEditEh1 = ui::make<QLineEdit>(GroupBox1, "DBEditEh1");
    DBEditEh2 = ui::make<QLineEdit>(GroupBox1, "DBEditEh2");
    DBEditEh3 = ui::make<QLineEdit>(GroupBox1, "DBEditEh3");
    for (QLineEdit* box : {DBEditEh1, DBEditEh2, DBEditEh3})
        box->setReadOnly(true);
    cb_stock = ui::make<ui::LookupBox>(GroupBox1, "cb_stock");
    cb_stock->setListSource(Stock, QStringLiteral("id"), QStringLiteral("s_caption"));
    cb_stock->setMinimumWidth(220);
    Edit1 = ui::make<ui::NumberBox>(GroupBox1, "Edit1");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldPairs({{"Label1", "Склад списания:", DBEditEh1},
                                         {"Label2", "Кол-во на складе:", DBEditEh2},
                                         {"Label3", "Склад прихода:", cb_stock},
                                         {"Label4", "Кол-во на складе:", DBEditEh3},
                                         {"Label5", "Кол-во для перемещения:", Edit1}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm73::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm73::Close);
    ui::on(cb_stock, &ui::LookupBox::keyValueChanged, this, &TForm73::cb_stockCloseUp);
}

bool TForm73::openForStockRow(qint64 stockRowId, Source from)
{
    Tag = from;
    source->Close();
    source->setParam(QStringLiteral("id"), stockRowId);
    source->Open();
    // Rows from the materials list may go to warehouses of type 1 or 2, and rows from finished
    // goods to type 1 or 0.
    Stock->setFilter(from == FromMaterials ? QStringLiteral("type =1 OR type =2")
                                           : QStringLiteral("type =1 OR type =0"));
    Stock->setFiltered(true);
    Stock->Open();
    // The cleanup also runs on the early return just below.
    auto closeLists = qScopeGuard([this] {
        Stock->Close();
        Stock->setFiltered(false);
        balance->Close();
        source->Close();
    });
    // A row that no longer exists returns false without showing the window.
    if (source->IsEmpty())
        return false;
    GroupBox1->setTitle(source->FieldByName("ii_caption").asString().trimmed());
    DBEditEh1->setText(source->FieldByName("d_caption").asString().trimmed());
    DBEditEh2->setText(source->FieldByName("balance").asString());
    // With -1, no target warehouse is chosen. The balance query and DBEditEh3 are cleared so that
    // no figure from an earlier row shows.
    cb_stock->setKeyValue(-1);
    balance->Close();
    DBEditEh3->clear();
    // The whole free quantity is proposed.
    Edit1->setText(source->FieldByName("balance").asString());
    moved_ = false;
    ShowModal();
    return moved_;
}

void TForm73::cb_stockCloseUp()
{
    // Clearing first means an unchosen or missing warehouse leaves no old figure in the box.
    balance->Close();
    DBEditEh3->clear();
    if (cb_stock->KeyValue() < 0 || !source->Active() || source->IsEmpty())
        return;
    balance->setParam(QStringLiteral("id_stock"), cb_stock->KeyValue());
    balance->setParam(QStringLiteral("id_ii"), source->FieldByName("id_ii").asInteger());
    balance->setParam(QStringLiteral("id_ral"), source->FieldByName("id_ral").asInteger());
    balance->Open();
    // If the item has no stock row in that warehouse, the box stays empty.
    if (!balance->IsEmpty())
        DBEditEh3->setText(balance->FieldByName("balance").asString());
}

void TForm73::Button1Click()
{
    // The checks run in order and stop at the first failure. With a balance of 10, entering 12
    // passes the first checks and stops at kNotEnough, and entering 0 stops at the zero check.
    if (!ui::checkNumbers({Edit1}))
        return;
    // Moving nothing is no transfer: say so rather than close as if something moved.
    if (Edit1->value() <= 0) {
        ui::showError(QStringLiteral("Количество должно быть больше нуля!"));
        return;
    }
    if (cb_stock->KeyValue() < 0) {
        ui::showError(QString::fromUtf8(transfers::kNoWarehouse));
        return;
    }
    // Refuses a target that is the source row's own warehouse.
    if (cb_stock->KeyValue() == source->FieldByName("id_stock").asInteger()) {
        ui::showError(QString::fromUtf8(transfers::kSameWarehouse));
        return;
    }
    // The entry is compared with the free quantity read when the window opened.
    if (Edit1->value() > source->FieldByName("balance").asFloat()) {
        ui::showError(QString::fromUtf8(transfers::kNotEnough));
        return;
    }
    // moved_ takes whatever transfer returns, and the window closes in either case.
    moved_ = transfers::transfer(*DataModule6->ADO_DB, source->FieldByName("id").asInteger(),
                                 cb_stock->KeyValue(), Edit1->value());
    Close();
}
