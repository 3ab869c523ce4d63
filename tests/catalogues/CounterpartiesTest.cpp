#include "Gestures.h"

#include <AppFixture.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <app/TForm1.h>
#include <catalogues/TForm14.h>
#include <catalogues/TForm34.h>
#include <data/TDataModule6.h>
#include <supply/TForm60.h>
#include <ui/DataGrid.h>
#include <ui/SearchBox.h>

class CounterpartiesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        exec("insert into cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn) "
             "values ('Уралтехснаб', 'АО «Уралтехснаб»', '1026600001234', '6670012345'), "
             "('Металлсервис', 'ООО «Металлсервис»', '1037739012345', '7705123456'), "
             "('ПромКраска', 'ООО «ПромКраска»', '', '')");
    }

    long long counterpartyId(const QString& caption)
    {
        return number("select id from cmn_contractor.jur_person where s_caption='" + caption + "'");
    }

    void inCounterparties(std::function<void(TForm34&)> script)
    {
        modals.expect<TForm34>("Form34", [script](TForm34& f) {
            script(f);
            f.Button4->click();
        });
        Form1->N24Click();
    }

    // A caller's pick of the counterparty whose short name starts so.
    std::optional<PickedCounterparty> pick(TForm34::PickMode mode, const QString& prefix)
    {
        modals.expect<TForm34>("Form34", [&](TForm34& f) {
            EXPECT_EQ(f.Tag, int(mode));
            EXPECT_FALSE(f.Button1->isVisible() || f.Button3->isVisible());
            gestures::type(f.Edit1, prefix);
            f.Button2->click();
            EXPECT_FALSE(f.isVisible());
        });
        std::optional<PickedCounterparty> chosen = Form34->pick(mode);
        EXPECT_FALSE(DataModule6->jur_person->Active());
        EXPECT_EQ(Form34->Button2->text(), QStringLiteral("Изменить"));
        return chosen;
    }

    QStringList fullNames() { return columnTexts(*Form34->DBGrid1, "s_full_caption"); }
};

TEST_F(CounterpartiesTest, MenuHidesTheRequestSwitchOnlyWhileTheListIsOpen)
{
    inCounterparties([](TForm34& f) {
        EXPECT_FALSE(f.CheckBox1->isVisible());
        EXPECT_TRUE(f.Button1->isVisible() && f.Button3->isVisible());
        EXPECT_EQ(f.Button2->text(), QStringLiteral("Изменить"));
    });
    EXPECT_FALSE(Form34->CheckBox1->isHidden());
}

// Adding and then editing another row updates that row; the values go in as typed.
TEST_F(CounterpartiesTest, AddThenEditAnotherKeepsBothAndTheTypedText)
{
    inCounterparties([&](TForm34& list) {
        modals.expect<TForm14>("Form14", [](TForm14& f) {
            gestures::typeOver(f.Edit2, QStringLiteral(" Д'Арт "));
            gestures::typeOver(f.Edit1, QStringLiteral("ООО «Д'Арт» "));
            gestures::typeOver(f.Edit3, QStringLiteral("7701"));
            f.Button5->click();
        });
        list.Button1->click();
        ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", "Металлсервис"));
        int recNo = DataModule6->jur_person->RecNo();
        modals.expect<TForm14>("Form14", [](TForm14& f) {
            EXPECT_EQ(f.Edit1->text(), QStringLiteral("ООО «Металлсервис»"));
            EXPECT_EQ(f.Edit4->text(), QStringLiteral("1037739012345"));
            gestures::typeOver(f.Edit3, QStringLiteral("7705000000"));
            f.Button5->click();
        });
        emit list.DBGrid1->rowDoubleClicked();
        EXPECT_EQ(DataModule6->jur_person->RecNo(), recNo);
        EXPECT_EQ(list.DBGrid1->cellText(recNo - 1, "s_inn"), QStringLiteral("7705000000"));
        EXPECT_TRUE(fullNames().contains(QStringLiteral("ООО «Д'Арт» ")));
    });
    EXPECT_EQ(number("select count(*) from cmn_contractor.jur_person"), 4);
    EXPECT_EQ(scalar("select s_caption || '|' || s_full_caption || '|' || s_inn || '|' || "
                     "s_ogrn from cmn_contractor.jur_person where s_inn='7701'"),
              QStringLiteral(" Д'Арт |ООО «Д'Арт» |7701|"));
    EXPECT_EQ(scalar("select s_inn from cmn_contractor.jur_person where s_caption='Металлсервис'"),
              "7705000000");
}

TEST_F(CounterpartiesTest, EditorRefusesMissingOrTooLongFullName)
{
    inCounterparties([&](TForm34& list) {
        messages.expect(QStringLiteral("Все поля должны быть заполнены!"), ui::mrOk,
                        QStringLiteral("Ошибка"));
        messages.expect(QStringLiteral("Поле «Полное ниамен.» длиннее 254 символов!"));
        modals.expect<TForm14>("Form14", [](TForm14& f) {
            gestures::typeOver(f.Edit2, QStringLiteral("Без полного"));
            gestures::typeOver(f.Edit1, QStringLiteral("  "));
            f.Button5->click();
            gestures::typeOver(f.Edit1, QString(255, QChar(0x0416)));
            f.Button5->click();
            EXPECT_TRUE(f.isVisible());
            f.Button6->click();
        });
        list.Button1->click();
    });
    EXPECT_EQ(number("select count(*) from cmn_contractor.jur_person"), 3);
}

// The grid shows full names, the search matches the start of the short name.
TEST_F(CounterpartiesTest, SearchMatchesTheShortName)
{
    inCounterparties([&](TForm34& list) {
        gestures::type(list.Edit1, QStringLiteral("Ме"));
        EXPECT_EQ(fullNames(), QStringList{QStringLiteral("ООО «Металлсервис»")});
        gestures::typeOver(list.Edit1, QStringLiteral("ООО"));
        EXPECT_TRUE(fullNames().isEmpty());
    });
}

TEST_F(CounterpartiesTest, RequestSwitchListsPurchaseSuppliersByIdAndClosingRestoresAll)
{
    exec(QStringLiteral("insert into stk_purchase.purchase_doc(id_jur_person) values (%1), (%2), "
                        "(%1)")
             .arg(counterpartyId("ПромКраска"))
             .arg(counterpartyId("Уралтехснаб")));
    modals.expect<TForm34>("Form34", [&](TForm34& f) {
        EXPECT_EQ(fullNames().size(), 3);
        f.CheckBox1->click();
        EXPECT_EQ(
            fullNames(),
            (QStringList{QStringLiteral("АО «Уралтехснаб»"), QStringLiteral("ООО «ПромКраска»")}));
        f.CheckBox1->click();
        EXPECT_EQ(
            fullNames(),
            (QStringList{QStringLiteral("ООО «Металлсервис»"), QStringLiteral("ООО «ПромКраска»"),
                         QStringLiteral("АО «Уралтехснаб»")}));
        f.CheckBox1->click();
        f.Button4->click();
    });
    EXPECT_FALSE(Form34->pick(TForm34::ForPurchaseRequest));
    EXPECT_EQ(DataModule6->jur_person->sqlText(), TForm34::allCounterpartiesSql());

    // A caller that wants the suppliers only gets the list ticked and switched.
    modals.expect<TForm34>("Form34", [&](TForm34& f) {
        EXPECT_TRUE(f.CheckBox1->isChecked());
        EXPECT_EQ(fullNames().size(), 2);
        f.Button2->click();
    });
    std::optional<PickedCounterparty> chosen =
        Form34->pick(TForm34::ForReceiptOrder, TForm34::PurchaseSuppliers);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, counterpartyId("Уралтехснаб"));
    EXPECT_EQ(DataModule6->jur_person->sqlText(), TForm34::allCounterpartiesSql());
}

TEST_F(CounterpartiesTest, PickHandsBackTheChosenCounterparty)
{
    const TForm34::PickMode modes[] = {TForm34::ForReceiptOrder, TForm34::ForRequest,
                                       TForm34::ForPurchaseRequest, TForm34::ForShipment};
    for (TForm34::PickMode mode : modes) {
        SCOPED_TRACE(int(mode));
        std::optional<PickedCounterparty> chosen = pick(mode, QStringLiteral("Урал"));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, counterpartyId("Уралтехснаб"));
        EXPECT_EQ(chosen->fullCaption, QStringLiteral("АО «Уралтехснаб»"));
    }
    // With nothing listed the pick only closes the list.
    EXPECT_FALSE(pick(TForm34::ForRequest, QStringLiteral("Нет такого")));
}

TEST_F(CounterpartiesTest, PickNamesTheSupplierOfTheCurrentPurchaseRequest)
{
    exec("insert into stk_purchase.purchase_doc(id_jur_person, d_date) values "
         "(0, now() - interval '2 day'), (0, now() - interval '1 day'), (0, now())");
    Form60->purchase_doc->Open();
    Form60->purchase_doc->setRecNo(2);
    long long request = Form60->purchase_doc->FieldByName("id").asInteger();
    modals.expect<TForm34>("Form34", [&](TForm34& f) {
        EXPECT_EQ(f.Tag, int(TForm34::ForPurchaseList));
        gestures::type(f.Edit1, QStringLiteral("Пром"));
        f.Button2->click();
    });
    Form60->chooseSupplier();
    EXPECT_EQ(Form60->purchase_doc->RecNo(), 2);
    EXPECT_EQ(Form60->purchase_doc->FieldByName("s_jp_caption").asString(),
              QStringLiteral("ООО «ПромКраска»"));
    Form60->purchase_doc->Close();
    EXPECT_EQ(number("select count(*) from stk_purchase.purchase_doc where id_jur_person<>0"), 1);
    EXPECT_EQ(number(QStringLiteral("select id_jur_person from stk_purchase.purchase_doc "
                                    "where id=%1")
                         .arg(request)),
              counterpartyId("ПромКраска"));
}

TEST_F(CounterpartiesTest, CounterpartyOnARequestIsRefusedOthersAreDeleted)
{
    exec(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person) values (%1, 0)")
             .arg(counterpartyId("Металлсервис")));
    inCounterparties([&](TForm34& list) {
        ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", "Металлсервис"));
        QStringList before = fullNames();
        messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes, QStringLiteral("Удаление"));
        messages.expect(QStringLiteral("Контрагента нельзя удалить: он указан в заявках или "
                                       "складских документах."),
                        ui::mrOk, QStringLiteral("Ошибка"));
        list.Button3->click();
        EXPECT_EQ(fullNames(), before);
        EXPECT_EQ(DataModule6->jur_person->FieldByName("s_caption").asString(),
                  QStringLiteral("Металлсервис"));

        ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", "ПромКраска"));
        messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
        list.Button3->click();
        EXPECT_EQ(fullNames(),
                  (QStringList{QStringLiteral("ООО «Металлсервис»"),
                               QStringLiteral("АО «Уралтехснаб»")}));
    });
}
