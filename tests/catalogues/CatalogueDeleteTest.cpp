// The shared delete of a catalogue row on its own: a row still pointed at stays.
#include <DbFixture.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <windowhelpers/ListActions.h>

namespace {

const char* const kItems = "cmn_inventory_items.inventory_items";
const char* const kInUse = "ТМЦ используется в заявках на закупку!";

// An item and a purchase request that may come to name it.
class CatalogueDeleteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        request = number("insert into stk_purchase.purchase_doc(d_in, id_jur_person) values "
                         "(current_date, 0) returning id");
        sheet = item("Лист");
    }

    long long item(const char* marka)
    {
        return number(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, "
                                     "id_type, id_msm) values ('%1', 0, 1) returning id")
                          .arg(QString::fromUtf8(marka)));
    }

    bool present(long long id)
    {
        return number(QStringLiteral("select count(*) from %1 where id=%2")
                          .arg(QLatin1String(kItems))
                          .arg(id))
            == 1;
    }

    void remove(db::Connection& on, long long id)
    {
        deleteUnused(on, QLatin1String(kItems), id, {{"stk_purchase.purchase_spec.id_gds"}},
                     QString::fromUtf8(kInUse));
    }

    long long request = 0, sheet = 0;
};

TEST_F(CatalogueDeleteTest, ARowNamedMeanwhileElsewhereStays)
{
    EXPECT_EQ(race(
                  [&](db::Connection& a) {
                      db::Command(&a).Execute(
                          QStringLiteral("insert into stk_purchase.purchase_spec("
                                         "id_purchase_doc, id_gds, cnt) values (%1, %2, 1)")
                              .arg(request)
                              .arg(sheet));
                  },
                  [&](db::Connection& b) { remove(b, sheet); }),
              QString::fromUtf8(kInUse));
    EXPECT_TRUE(present(sheet));

    long long unused = item("Круг");
    remove(connection(), unused);
    EXPECT_FALSE(present(unused));
    EXPECT_EQ(refusalOf([&] { remove(connection(), sheet); }), QString::fromUtf8(kInUse));
    EXPECT_TRUE(present(sheet));
}

}  // namespace
