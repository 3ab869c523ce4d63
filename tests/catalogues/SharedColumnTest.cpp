#include <AppFixture.h>
#include <QPushButton>
#include <app/TForm1.h>
#include <catalogues/TForm30.h>
#include <catalogues/TForm34.h>
#include <data/TDataModule6.h>

// stk_stocks.spec_out.id_stock holds a warehouse on a material line and a customer on a
// shipment line (one on a shipment document); stk_stocks.stock_in.id_jur_pers holds the
// supplier of a receipt into the raw-material warehouse and the producing department of one
// into the finished-goods warehouse. Department 900 and counterparty 900 share the number: a
// line or a receipt refuses the delete of the row it means and not of the other.
class SharedColumnTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        exec("insert into cmn_department.department(id, s_caption, id_parent, type) values "
             "(900, 'Склад 900', 0, 2), (901, 'Склад сырья', 0, 2), (902, 'Склад ГП', 0, 0)");
        exec("insert into cmn_contractor.jur_person(id, s_caption, s_full_caption) "
             "values (900, 'Заказчик 900', 'ООО «Заказчик 900»')");
    }

    void addLine(int shipmentDocument)
    {
        exec(QStringLiteral("insert into stk_stocks.spec_out(id_stock_out, id_gds, cnt_gds, "
                            "id_stock) values (%1, 0, 1, 900)")
                 .arg(shipmentDocument));
    }

    void addReceipt(int warehouse)
    {
        exec(QStringLiteral("insert into stk_stocks.stock_in(date_in, id_jur_pers, "
                            "id_department) values (current_date, 900, %1)")
                 .arg(warehouse));
    }

    // Answers "Да" to the delete of row 900 and, when a refusal is expected, "OK" to it.
    void deleteDepartment(bool expectRefusal)
    {
        modals.expect<TForm30>("Form30", [&](TForm30& list) {
            ASSERT_TRUE(DataModule6->department->Locate("id", 900));
            messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
            if (expectRefusal)
                messages.expect(QStringLiteral("Подразделение нельзя удалить: на него ссылаются "
                                               "подразделения, работники, должности, склады или "
                                               "документы."),
                                ui::mrOk, QStringLiteral("Ошибка"));
            list.Button3->click();
            list.Button4->click();
        });
        Form1->N19Click();
    }

    void deleteCounterparty(bool expectRefusal)
    {
        modals.expect<TForm34>("Form34", [&](TForm34& list) {
            ASSERT_TRUE(DataModule6->jur_person->Locate("id", 900));
            messages.expect(QStringLiteral("Удалить строку?"), ui::mrYes);
            if (expectRefusal)
                messages.expect(QStringLiteral("Контрагента нельзя удалить: он указан в заявках "
                                               "или складских документах."),
                                ui::mrOk, QStringLiteral("Ошибка"));
            list.Button3->click();
            list.Button4->click();
        });
        Form1->N24Click();
    }

    long long departments()
    {
        return number("select count(*) from cmn_department.department where id=900");
    }

    long long counterparties()
    {
        return number("select count(*) from cmn_contractor.jur_person where id=900");
    }
};

TEST_F(SharedColumnTest, MaterialLineKeepsItsWarehouseNotTheCounterparty)
{
    addLine(0);
    deleteCounterparty(false);
    EXPECT_EQ(counterparties(), 0);
    deleteDepartment(true);
    EXPECT_EQ(departments(), 1);
}

TEST_F(SharedColumnTest, ShipmentLineKeepsItsCustomerNotTheDepartment)
{
    addLine(5);
    deleteDepartment(false);
    EXPECT_EQ(departments(), 0);
    deleteCounterparty(true);
    EXPECT_EQ(counterparties(), 1);
}

TEST_F(SharedColumnTest, SupplierReceiptKeepsItsCounterpartyNotTheDepartment)
{
    addReceipt(901);
    deleteDepartment(false);
    EXPECT_EQ(departments(), 0);
    deleteCounterparty(true);
    EXPECT_EQ(counterparties(), 1);
}

TEST_F(SharedColumnTest, ProductionReceiptKeepsItsDepartmentNotTheCounterparty)
{
    addReceipt(902);
    deleteCounterparty(false);
    EXPECT_EQ(counterparties(), 0);
    deleteDepartment(true);
    EXPECT_EQ(departments(), 1);
}
