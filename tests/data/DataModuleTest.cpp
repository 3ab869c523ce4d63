/*
 * Checks that the client's request-line query DataModule6->app_spec gives each line the same paint
 * need as the server view mnf_app.v_app_spec55. A copy of one existing 'Кронштейн КР-1' line is
 * first added with quantity 10 and no colour (id_ral 0). This makes sure the item has at least two
 * lines, one of them uncoloured. The test then walks every line of the item, comparing ral_need
 * with the view and its sign with the colour.
 */
#include <AppFixture.h>
#include <data/TDataModule6.h>
#include <db/Query.h>

class DataModuleTest : public DemoAppTest {};

// Both reservation windows read a line's paint need; a line without a colour needs none in
// either, and the two agree on every line.
TEST_F(DataModuleTest, PaintNeedAgreesWithTheRequestLineView)
{
    exec("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, price) select "
         "id_app_doc, id_ii, 10, 0, price from mnf_app.app_spec where id_ii = (select id from "
         "cmn_inventory_items.inventory_items where marka='Кронштейн КР-1') limit 1");
    long long item = number("select id from cmn_inventory_items.inventory_items "
                            "where marka='Кронштейн КР-1'");
    db::Query* lines = DataModule6->app_spec;
    // Both parameters get the same id, and the count check below shows the query then returns
    // exactly that item's lines.
    lines->setParam(QStringLiteral("ii_id1"), item);
    lines->setParam(QStringLiteral("ii_id2"), item);
    lines->Open();
    ASSERT_EQ(lines->RecordCount(),
              number("select count(*) from mnf_app.app_spec where id_ii=" + QString::number(item)));
    // At least two: the original line plus the copy inserted above.
    ASSERT_GE(lines->RecordCount(), 2);
    for (lines->First(); !lines->Eof(); lines->Next()) {
        QString id = lines->FieldByName("id").literal();
        SCOPED_TRACE(id.toStdString());
        EXPECT_DOUBLE_EQ(
            lines->FieldByName("ral_need").asFloat(),
            scalar("select ral_need::text from mnf_app.v_app_spec55 where id=" + id).toDouble());
        if (lines->FieldByName("id_ral").asInteger() == 0)
            EXPECT_EQ(lines->FieldByName("ral_need").asFloat(), 0);
        else
            EXPECT_GT(lines->FieldByName("ral_need").asFloat(), 0);
    }
    lines->Close();
}
