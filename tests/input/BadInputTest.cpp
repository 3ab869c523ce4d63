/*
 * Tests drive each editor window the way a new user would, then read the database back with SQL to
 * check that every input was either saved exactly as typed or refused with a message, with no row
 * written. The editor() table tells the tests how to open each window, which required fields to
 * fill and which buttons save and cancel. saveNew() registers a handler for the window before
 * calling open(), and rows() and newest() count and read the editor's table. Tables of text,
 * number and date boxes drive most tests as loops. Separate tests cover a bad decimal separator,
 * an empty stock transfer, the shipment quantity and far work dates.
 */
#include "../shopfloor/ShopPlant.h"
#include "AppFixture.h"
#include "Gestures.h"

#include <catalogues/TForm14.h>
#include <catalogues/TForm2.h>
#include <catalogues/TForm27.h>
#include <catalogues/TForm29.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm31.h>
#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>
#include <catalogues/TForm58.h>
#include <catalogues/TForm7.h>
#include <processes/TForm10.h>
#include <processes/TForm33.h>
#include <processes/TForm8.h>
#include <processes/TForm9.h>
#include <requests/TForm43.h>
#include <requests/TForm44.h>
#include <shipping/TForm68.h>
#include <shipping/TForm71.h>
#include <shopfloor/TForm11.h>
#include <supply/TForm61.h>
#include <supply/TForm63.h>
#include <supply/TForm66.h>
#include <warehouses/TForm39.h>
#include <warehouses/TForm40.h>
#include <warehouses/TForm54.h>
#include <warehouses/TForm73.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <data/TDataModule6.h>
#include <functional>
#include <plant/shipping/Shipments.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>

// What a new user types into every editor: each input either saves exactly what was typed or
// gets a clear message and leaves the database as it was. The harness fails a test on any
// message nobody expected, which is what a bare driver error would be.
namespace {

// How a test reaches one editor: open it for a new row, fill what it requires, and which
// buttons save and cancel. A refused save leaves the window open; the helper then cancels.
struct Editor {
    // The table that rows() counts and newest() reads; an expression column from a test is spliced
    // into SQL against it.
    QString table;
    // Shows the window; saveNew calls it last, after the handler for the window is already
    // registered.
    std::function<void()> open;
    // Fills every other field a save needs, so that a refusal can only come from the box under
    // test; it runs before the test's own input, which may overwrite what it typed.
    std::function<void(ui::Form&)> fillRequired;
    // Object names of the save and cancel buttons, looked up with findChild on the open form.
    const char* save;
    const char* cancel;
    qint64 row = 0;  // the row an editor of one value changes; 0: the editor adds rows
};

// Adds the editor table to DemoAppTest, plus helpers that count and read each editor's rows by
// SQL; each test works on the rows the earlier steps of the same test left behind.
class BadInputTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        // Each test starts with a point as the separator; the separator test replaces it with text
        // that is neither a point nor a comma.
        DataModule6->decimal_separator = QStringLiteral(".");
        // One purchase line of 4 items at 50 on the lowest purchase document, for the two Form66
        // editors, which change an existing row rather than add one. The 4 and 50 are the same
        // values their open() passes.
        purchaseLine_ = number(
            "insert into stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt, gds_price) "
            "select min(id), (select id from cmn_inventory_items.inventory_items "
            "where marka = 'Круг ст45 ф20'), 4, 50 from stk_purchase.purchase_doc returning id");
    }

    qint64 purchaseLine_ = 0;

    // Skips id 0, so editors are pointed at the lowest real row of a table, such as a department,
    // role or document header.
    qint64 firstId(const QString& table)
    {
        return number("select min(id) from " + table + " where id <> 0");
    }

    // Builds the Editor for a window name afresh on every call, running its look-up queries each
    // time. Names may carry a suffix after a point ("Form66.price"), which only the Form66 branch
    // reads.
    Editor editor(const QString& window)
    {
        // Types over the QLineEdit found by object name, as a user would, rather than setting its
        // text directly.
        auto text = [](ui::Form& f, const char* box, const QString& value) {
            gestures::typeOver(f.findChild<QLineEdit*>(box), value);
        };
        if (window == "Form2")
            return {"cmn_contractor.person", [] { Form2->openNew(); },
                    [this, text](ui::Form& f) {
                        // The form handed in is the one open() shows, so the cast to its own class
                        // holds.
                        auto& e = static_cast<TForm2&>(f);
                        text(f, "Edit1", "Иванов");
                        text(f, "Edit2", "Иван");
                        text(f, "Edit3", "Иванович");
                        // The three look-ups take the lowest existing rows, so each required
                        // reference is set to something valid.
                        e.LCB_department->setKeyValue(firstId("cmn_department.department"));
                        e.LCB_staffpos->setKeyValue(firstId("hrms_staffpos.staffpos"));
                        e.LCB_roles->setKeyValue(firstId("adm_role.roles"));
                    },
                    "Button1", "Button2"};
        if (window == "Form14")
            return {"cmn_contractor.jur_person", [] { Form14->openNew(); },
                    [text](ui::Form& f) { text(f, "Edit1", "ООО «Новый»"); }, "Button5", "Button6"};
        if (window == "Form27")
            return {"hrms_staffpos.staffpos", [] { Form27->openNew(); },
                    [text](ui::Form& f) { text(f, "Edit1", "Сварщик"); }, "Button1", "Button2"};
        if (window == "Form29")
            return {"cmn_inventory_items.nomenclature", [] { Form29->openNew(); },
                    [text](ui::Form& f) { text(f, "Edit1", "Крепёж"); }, "Button1", "Button2"};
        if (window == "Form31")
            return {"cmn_department.department", [] { Form31->openNew(); },
                    [text](ui::Form& f) { text(f, "Edit1", "Цех 2"); }, "Button1", "Button2"};
        if (window == "Form58")
            return {"adm_role.roles", [] { Form58->openNew(); },
                    [text](ui::Form& f) {
                        text(f, "Edit2", "Контролёр");
                        text(f, "Edit1", "control");
                    },
                    "Button5", "Button4"};
        if (window == "Form7")
            return {"cmn_inventory_items.inventory_items",
                    [this] { Form7->openNew(firstId("cmn_inventory_items.nomenclature")); },
                    [text](ui::Form& f) {
                        auto& e = static_cast<TForm7&>(f);
                        text(f, "Edit1", "Деталь Д-1");
                        e.cb_operation_state->setKeyValue(0);
                        e.cb_msm->setKeyValue(4);
                    },
                    "Button1", "Button2"};
        if (window == "Form9")
            return {"mnf_operation.operation_type", [] { Form9->openNew(); },
                    [text](ui::Form& f) { text(f, "Edit1", "Зачистка"); }, "Button1", "Button2"};
        // The process and its item are looked up when the Editor is built and captured by value
        // into open, so open() needs no query of its own.
        if (window == "Form10") {
            qint64 process = firstId("mnf_proc_tech.proc_tech");
            qint64 item = number(QString("select id_inventory_items from mnf_proc_tech.proc_tech "
                                         "where id=%1")
                                     .arg(process));
            return {"mnf_operation.operation", [=] { Form10->openNew(process, item); },
                    [this](ui::Form& f) {
                        auto& e = static_cast<TForm10&>(f);
                        // Registered before the click that opens Form8, so the list's own button
                        // answers it; the same order holds for every list below.
                        modals.expect<TForm8>("Form8",
                                              [](TForm8& types) { types.Button2->click(); });
                        e.Button4->click();
                        e.cb_operation_state->setKeyValue(0);
                        // Edit1 and Edit3 are the number boxes this window is tested on; the
                        // number-box cases type over these defaults afterwards.
                        gestures::typeOver(e.Edit1, "7");
                        gestures::typeOver(e.Edit3, "10");
                    },
                    "Button3", "Button5"};
        }
        if (window == "Form44") {
            qint64 request = firstId("mnf_app.app_doc");
            return {"mnf_app.app_spec", [=] { Form44->openNew(request); },
                    [this](ui::Form& f) {
                        auto& e = static_cast<TForm44&>(f);
                        // pickItem must come right before the click that opens the item list.
                        pickItem("Втулка ВТ-20");
                        QTest::mouseClick(e.Edit2, Qt::LeftButton);
                        gestures::typeOver(e.Edit3, "3");
                        gestures::typeOver(e.Edit1, "70");
                    },
                    "Button1", "Button2"};
        }
        if (window == "Form33") {
            // A process of the first product and its material.
            qint64 item = firstId("cmn_inventory_items.inventory_items");
            // The editor's table is counted as a whole, so a new process adds one row there
            // whichever item it belongs to.
            return {"mnf_proc_tech.proc_tech", [=] { Form33->openNewForItem(item, "Изделие"); },
                    [this](ui::Form& f) {
                        auto& e = static_cast<TForm33&>(f);
                        pickItem("Круг ст45 ф20");
                        e.Button7->click();
                        gestures::typeOver(e.Edit3, "ТП изделия");
                    },
                    "Button6", "Button8"};
        }
        if (window == "Form40") {
            qint64 order = firstId("stk_stocks.stock_in");
            return {"stk_stocks.spec_in", [=] { Form40->openNew(order); },
                    [this](ui::Form& f) {
                        auto& e = static_cast<TForm40&>(f);
                        pickItem("Лист г/к 3 мм ст3");
                        e.Button5->click();
                        gestures::typeOver(e.Edit3, "3");
                        gestures::typeOver(e.Edit4, "70");
                    },
                    "Button1", "Button2"};
        }
        // Each call to open inserts a purchase document, but rows() counts only purchase_spec, so
        // these documents do not affect the counts.
        if (window == "Form63") {
            // A request of its own each time: an item is bought once a request.
            return {"stk_purchase.purchase_spec",
                    [this] {
                        Form63->openNew(number("insert into stk_purchase.purchase_doc(d_in) "
                                               "values (current_date) returning id"));
                    },
                    [this](ui::Form& f) {
                        auto& e = static_cast<TForm63&>(f);
                        pickItem("Круг ст45 ф20");
                        e.Button5->click();
                        gestures::typeOver(e.Edit3, "3");
                        gestures::typeOver(e.Edit1, "70");
                    },
                    "Button1", "Button2"};
        }
        if (window == "Form39") {
            return {"stk_stocks.stock_in", [] { Form39->openNew(); },
                    [this](ui::Form& f) {
                        auto& e = static_cast<TForm39&>(f);
                        // The receipt takes the first department and a supplier found by caption
                        // in the list; a failed ASSERT in the handler leaves only the handler,
                        // without pressing the button.
                        e.cb_department->setCurrentIndex(0);
                        modals.expect<TForm34>("Form34", [](TForm34& l) {
                            ASSERT_TRUE(
                                DataModule6->jur_person->Locate("s_caption", "Металлсервис"));
                            l.Button2->click();
                        });
                        e.Button3->click();
                    },
                    "Button1", "Button2"};
        }
        // Two editors on one window: "Form66.price" and "Form66.quantity" both change
        // purchaseLine_, so row is set, the fill does nothing and rows() stays the same on a save.
        if (window.startsWith("Form66")) {
            const bool price = window.endsWith("price");
            return {"stk_purchase.purchase_spec",
                    [=, this] {
                        if (price)
                            Form66->editPrice(purchaseLine_, "Круг ст45 ф20", "50");
                        else
                            Form66->editQuantity(purchaseLine_, "Круг ст45 ф20", "4");
                    },
                    [](ui::Form&) {},
                    "Button1",
                    "Button2",
                    purchaseLine_};
        }
        // An unknown name records a non-fatal failure and returns a blank Editor.
        ADD_FAILURE() << "no editor " << window.toStdString();
        return {};
    }

    // Answers the item list that the next click opens by moving inventory_items to the given marka
    // and choosing it with Button2.
    void pickItem(const QString& marka)
    {
        modals.expect<TForm3>("Form3", [marka](TForm3& items) {
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", marka));
            items.Button2->click();
        });
    }

    // Opens the window for a new row, fills it, lets `enter` type the case's input, presses
    // save and cancels when the window stays open.
    void saveNew(const QString& window, std::function<void(ui::Form&)> enter)
    {
        // The handler captures e and enter by reference, so it has to run before saveNew returns,
        // which is inside e.open().
        Editor e = editor(window);
        // section('.', 0, 0) cuts "Form66.price" to "Form66", the window's object name.
        modals.expect(window.section('.', 0, 0), [&](ui::Form& f) {
            e.fillRequired(f);
            enter(f);
            // The process window asks before it saves a header that passes its checks.
            if (window == "Form33"
                && static_cast<TForm33&>(f).Edit3->text().trimmed().size() <= 254)
                messages.expect("Сохранить изменения?", ui::mrYes);
            // Presses save; a window that is still visible means the save was refused, and cancel
            // closes it so the next case can open the window again.
            f.findChild<QPushButton*>(e.save)->click();
            if (f.isVisible())
                f.findChild<QPushButton*>(e.cancel)->click();
        });
        e.open();
    }

    // For an editor of one value this count stays the same after a successful save.
    long long rows(const QString& window)
    {
        return number("select count(*) from " + editor(window).table);
    }

    // The row the window wrote last, or the one it changes.
    QString newest(const QString& window, const QString& column)
    {
        // column may be an expression such as "length(s_caption)" or "cnt::float8", since it goes
        // into the SQL as it stands; ::text makes every result comparable as a string.
        Editor e = editor(window);
        if (e.row != 0)
            return scalar(
                QString("select %1::text from %2 where id = %3").arg(column, e.table).arg(e.row));
        return scalar(
            QString("select %1::text from %2 order by id desc limit 1").arg(column, e.table));
    }
};

// A typed text box and the column it is kept in.
struct TextBox {
    const char* window;
    const char* box;
    const char* column;
    // For Form2 the three widths are 254 less the lengths of the two other names fillRequired
    // types, plus two: Edit1 gives 4 + 8 + 2 = 14, Edit2 6 + 8 + 2 = 16 and Edit3 6 + 4 + 2 = 12.
    int width;            // the longest text that is kept
    const char* tooLong;  // the refusal of a text longer than the column
};

const TextBox kTextBoxes[] = {
    // The three names are kept together as well, in a full name of 254 at most.
    {"Form2", "Edit1", "s_second_name", 254 - 14, "Поле «ФИО» длиннее 254 символов!"},
    {"Form2", "Edit2", "s_first_name", 254 - 16, "Поле «ФИО» длиннее 254 символов!"},
    {"Form2", "Edit3", "s_third_name", 254 - 12, "Поле «ФИО» длиннее 254 символов!"},
    {"Form14", "Edit1", "s_full_caption", 254, "Поле «Полное ниамен.» длиннее 254 символов!"},
    {"Form14", "Edit2", "s_caption", 254, "Поле «Наименование» длиннее 254 символов!"},
    {"Form14", "Edit3", "s_inn", 254, "Поле «ИНН» длиннее 254 символов!"},
    {"Form14", "Edit4", "s_ogrn", 254, "Поле «ОГРН» длиннее 254 символов!"},
    {"Form27", "Edit1", "s_caption", 254, "Поле «Наименование» длиннее 254 символов!"},
    {"Form27", "Edit2", "s_description", 4000, "Поле «Описание» длиннее 4000 символов!"},
    {"Form29", "Edit1", "s_caption", 254, "Поле «Наименование» длиннее 254 символов!"},
    {"Form31", "Edit1", "s_caption", 254, "Поле «Наименование» длиннее 254 символов!"},
    {"Form31", "Edit2", "s_description", 4000, "Поле «Описание» длиннее 4000 символов!"},
    {"Form58", "Edit2", "s_caption", 254, "Поле «Наименование» длиннее 254 символов!"},
    {"Form58", "Edit1", "s_name", 30, "Поле «Ситемное имя» длиннее 30 символов!"},
    {"Form7", "Edit1", "marka", 254, "Поле «Наименование» длиннее 254 символов!"},
    {"Form9", "Edit1", "s_caption", 254, "Поле «Операция» длиннее 254 символов!"},
    {"Form9", "Edit2", "s_description", 4000, "Поле «Описание» длиннее 4000 символов!"},
    {"Form33", "Edit3", "s_caption", 254, "Поле «Наименование ТП» длиннее 254 символов!"},
};

// A "Form.Box" label that tells which table entry a failed expectation belongs to.
std::string where(const TextBox& b)
{
    return std::string(b.window) + "." + b.box;
}

TEST_F(BadInputTest, QuotesAndBackslashesAreSavedAsTyped)
{
    // Short enough for the narrowest column (a role's system name, 30).
    const QString typed = QStringLiteral("O'Brien \\ \"Сталь\" \\' '' %_");
    // Each box has to add exactly one row holding the typed string unchanged, including its
    // quotes, backslashes, % and _.
    for (const TextBox& b : kTextBoxes) {
        long long before = rows(b.window);
        saveNew(b.window, [&](ui::Form& f) {
            auto* box = f.findChild<QLineEdit*>(b.box);
            gestures::typeOver(box, typed);
        });
        EXPECT_EQ(rows(b.window), before + 1) << where(b);
        EXPECT_EQ(newest(b.window, b.column), typed) << where(b);
    }
}

// For each box, an over-long paste must be refused with that box's message and leave the row count
// alone, and a text of exactly the column's width must be saved at full length.
TEST_F(BadInputTest, TextLongerThanItsColumnIsRefusedAndNothingWritten)
{
    for (const TextBox& b : kTextBoxes) {
        long long before = rows(b.window);
        // Pasted, as nobody types five thousand characters; Cyrillic counts one a character.
        const QString pasted = QString(5000, QChar(u'ж'));
        saveNew(b.window, [&](ui::Form& f) {
            // enter runs before saveNew presses save, so this expectation is already in place when
            // the refusal appears.
            messages.expect(QString::fromUtf8(b.tooLong), ui::mrOk, "Ошибка");
            gestures::pasteOver(f.findChild<QLineEdit*>(b.box), pasted);
        });
        EXPECT_TRUE(messages.allAnswered()) << where(b);
        EXPECT_EQ(rows(b.window), before) << where(b);

        // Exactly as long as the column still fits.
        saveNew(b.window, [&](ui::Form& f) {
            gestures::typeOver(f.findChild<QLineEdit*>(b.box), QString(b.width, QChar(u'ж')));
        });
        EXPECT_EQ(rows(b.window), before + 1) << where(b);
        // The column is read through length(), so a width of 254 has to read back as "254".
        EXPECT_EQ(newest(b.window, "length(" + QString(b.column) + ")"), QString::number(b.width))
            << where(b);
        // Removes the row this case added (the highest id), so the table's contents are as before
        // for the next box.
        exec("delete from " + editor(b.window).table + " where id = (select max(id) from "
             + editor(b.window).table + ")");
    }
}

// A number box and the column it is kept in.
struct NumberBoxCase {
    const char* window;
    const char* box;
    // The box's caption as the refusals show it; it fills %1 of the message formats.
    const char* label;
    const char* column;
    const char* empty;  // the refusal of an empty box; "": it stands for 0
    bool whole;
    const char* zero = "";  // the refusal of 0, where 0 is refused
    const char* tooBig = "Число в поле «%1» слишком велико: «%2».";  // "": kept as typed
};

const char* const kZeroPrice = "Цена не может быть 0!";
const char* const kZeroQuantity = "Количество не может быть 0!";
const char* const kAllFields = "Все поля должны быть заполнены!";
// The price window says so of an empty box in both its modes.
const char* const kNoPrice = "Цена не может быть 0";
// Eleven whole digits and four decimals at most, so the 12-digit case 123456789012 is over the
// limit.
const char* const kPurchaseTooBig = "В поле «%1» слишком большое число «%2»: не больше "
                                    "99999999999,9999.";

// An empty `empty` means an empty box saves 0, and an empty `zero` means 0 is accepted. The Form66
// names pick one of the two Form66 editors.
const NumberBoxCase kNumberBoxes[] = {
    {"Form7", "Edit2", "Расх. МТР", "massa", "", false},
    {"Form7", "Edit3", "Длина (мм)", "width", "", false},
    {"Form7", "Edit4", "Толщина (мм)", "thick", "", false},
    {"Form7", "Edit6", "Масса", "massa_kg", "", false},
    {"Form7", "Edit5", "Расх. краски", "ral_cons", "", false},
    {"Form10", "Edit1", "№ по порядку", "orderby", kAllFields, true},
    {"Form10", "Edit3", "Цена", "price", "", false},
    {"Form44", "Edit3", "Количество", "cnt", kAllFields, false, kZeroQuantity},
    {"Form44", "Edit1", "Цена", "price", kAllFields, false, kZeroPrice},
    {"Form40", "Edit3", "Количество", "cnt_gds", kAllFields, false, kZeroQuantity},
    {"Form40", "Edit4", "Цена", "price", kAllFields, false},
    {"Form63", "Edit3", "Количество", "cnt", kAllFields, false, kZeroQuantity, kPurchaseTooBig},
    {"Form63", "Edit1", "Цена", "gds_price", kAllFields, false, kZeroPrice, kPurchaseTooBig},
    {"Form66.price", "Edit1", "Цена", "gds_price", kNoPrice, false, kNoPrice, kPurchaseTooBig},
    {"Form66.quantity", "Edit1", "Кол-во", "cnt", kNoPrice, false, kZeroQuantity, kPurchaseTooBig},
    // A document number is kept as text, up to 18 digits; an empty one is written as 0.
    {"Form39", "Edit2", "Сопроводит. док-т", "id_accomp_doc", "", true, "", ""},
};

TEST_F(BadInputTest, NumberBoxesTakeOnlyWhatTheirColumnsHold)
{
    // No cost known: a low price would ask first, which is not what this test is about.
    exec("update cmn_inventory_items.inventory_items set cost_price = null "
         "where marka = 'Втулка ВТ-20'");
    for (const NumberBoxCase& b : kNumberBoxes) {
        const QString name = QString::fromUtf8(b.label);
        const QString notANumber =
            QString("В поле «%1» должно быть число, а не «1,2,3».").arg(name);
        // *b.tooBig is false only for "", the entry whose large number is kept as typed.
        const QString tooBig =
            *b.tooBig ? QString::fromUtf8(b.tooBig).arg(name, "123456789012") : QString();
        // What the box shows once typed (the box drops letters, exponents and signs), and
        // then either the message or the number written.
        struct Input {
            QString typed;
            QString shown;
            QString message;
            QString written;
        };
        const Input inputs[] = {
            {"абв xyz", "", QString::fromUtf8(b.empty), "0"},
            {"", "", QString::fromUtf8(b.empty), "0"},
            {"1e400", "1400", "", "1400"},
            {"-5", "5", "", "5"},
            {"0", "0", QString::fromUtf8(b.zero), "0"},
            {"1,2,3", b.whole ? "123" : "1,2,3", b.whole ? "" : notANumber, "123"},
            {"123456789012", "123456789012", tooBig, "123456789012"},
        };
        // An editor of one value leaves the last value written when it refuses.
        QString written;
        // Read through float8, so the text has no trailing zeros of a numeric scale: 1400 reads
        // back as "1400".
        if (editor(b.window).row != 0)
            written = newest(b.window, QString(b.column) + "::float8");
        for (const Input& in : inputs) {
            // where() is given a temporary TextBox only to reuse its label.
            const std::string at =
                where({b.window, b.box, b.column, 0, ""}) + " \"" + in.typed.toStdString() + "\"";
            long long before = rows(b.window);
            saveNew(b.window, [&](ui::Form& f) {
                auto* box = f.findChild<ui::NumberBox*>(b.box);
                gestures::typeOver(box, in.typed);
                // Checked before save, while the window is open: the box's text after typing has
                // to match shown.
                EXPECT_EQ(box->text(), in.shown) << at;
                if (!in.message.isEmpty())
                    messages.expect(in.message, ui::mrOk, "Ошибка");
            });
            EXPECT_TRUE(messages.allAnswered()) << at;
            // Only editors that add rows change the count; an editor of one value never does.
            const bool adds = editor(b.window).row == 0;
            if (in.message.isEmpty()) {
                // An accepted input adds one row, or none for an editor of one value, and reads
                // back as written.
                EXPECT_EQ(rows(b.window), before + (adds ? 1 : 0)) << at;
                EXPECT_EQ(newest(b.window, QString(b.column) + "::float8"), in.written) << at;
            } else {
                EXPECT_EQ(rows(b.window), before) << at;
                // After a refusal, an editor of one value must still hold the last value accepted.
                if (!adds)
                    EXPECT_EQ(newest(b.window, QString(b.column) + "::float8"), written) << at;
            }
            // Tracks the last accepted value: for Form66.price it starts at 50 from SetUp, stays
            // 50 when the empty box is refused, and becomes 5 once "-5" is saved.
            if (!adds && in.message.isEmpty())
                written = in.written;
        }
    }
}

// The decimal separator comes from the database into every number a window writes: one that
// is neither a point nor a comma is refused before any SQL is sent, and nothing is written.
TEST_F(BadInputTest, ASeparatorOtherThanAPointOrACommaWritesNothing)
{
    // As above, no cost is known, so no low-price question comes first.
    exec("update cmn_inventory_items.inventory_items set cost_price = null "
         "where marka = 'Втулка ВТ-20'");
    // The separator is SQL text; had it reached a statement, its delete would empty the request
    // documents, which the count at the end checks.
    const QString separator = "0); delete from mnf_app.app_doc; --";
    DataModule6->decimal_separator = separator;
    const QString refusal = QString("Разделитель дробной части в базе данных «%1» — не точка и "
                                    "не запятая. Ничего не записано: обратитесь к "
                                    "администратору.")
                                .arg(separator);
    const long long requests = number("select count(*) from mnf_app.app_doc");
    // The item editor binds its numbers, so no separator reaches its SQL.
    for (const char* window : {"Form10", "Form40", "Form44"}) {
        SCOPED_TRACE(window);
        const long long before = rows(window);
        // Only the required fields are filled, and each window must give the separator refusal
        // instead of saving.
        saveNew(window, [&](ui::Form&) { messages.expect(refusal, ui::mrOk, "Ошибка"); });
        EXPECT_TRUE(messages.allAnswered());
        EXPECT_EQ(rows(window), before);
    }
    EXPECT_EQ(number("select count(*) from mnf_app.app_doc"), requests);
}

// A transfer moves stock rather than adding a row of its own: a transfer of nothing is
// refused aloud, not closed as if something had moved.
TEST_F(BadInputTest, TransferOfNothingIsRefusedAndNothingMoves)
{
    // The id of a department by its caption; the captions passed in are fixed strings of the demo
    // plant.
    auto warehouse = [this](const QString& caption) {
        return number("select id from cmn_department.department where s_caption='" + caption + "'");
    };
    // The finished-goods stock row of one item, which each transfer below tries to move from.
    const qint64 row = number(
        QString("select s.id from stk_stocks.stock s join cmn_inventory_items.inventory_items ii "
                "on ii.id=s.id_ii where ii.marka='Стойка С-40' and s.id_stock=%1")
            .arg(warehouse("Склад готовой продукции")));
    // A snapshot of every stock row's id, count and reserve, plus the size of the move log. An
    // equal snapshot afterwards shows that no stock changed and no move was logged.
    auto stockAndLog = [this] {
        return scalar("select (select string_agg(id || ':' || count || '/' || reserve, ' ' "
                      "order by id) from stk_stocks.stock) || ' ' || "
                      "(select count(*) from stk_stocks.stk_move)");
    };
    const QString before = stockAndLog();
    // Each of these inputs must get the same refusal.
    for (const QString typed : {"", "0", "абв", "-0"}) {
        modals.expect<TForm73>("Form73", [&](TForm73& transfer) {
            transfer.cb_stock->setKeyValue(warehouse("Склад заготовок"));
            gestures::typeOver(transfer.Edit1, typed);
            messages.expect("Количество должно быть больше нуля!", ui::mrOk, "Ошибка");
            // Button1 tries the transfer and is refused; Button2 then closes the window.
            transfer.Button1->click();
            transfer.Button2->click();
        });
        // openForStockRow has to report that nothing was transferred.
        EXPECT_FALSE(Form73->openForStockRow(row, TForm73::FromFinishedGoods))
            << typed.toStdString();
        EXPECT_TRUE(messages.allAnswered()) << typed.toStdString();
    }
    EXPECT_EQ(stockAndLog(), before);
}

// The quantity of a shipment line is asked in a window of its own, which writes nothing: the
// caller adds the line with what it returns.
TEST_F(BadInputTest, ShipmentQuantityIsAboveNothingAndWithinWhatIsDone)
{
    struct Case {
        QString typed;
        // The existing comment holds; returned is what askQuantity gives back when the input is
        // accepted.
        QString message;  // "": accepted
        double returned;
    };
    for (const Case& c :
         {Case{"", QString::fromUtf8(shipments::kEmptyQuantity), 0},
          Case{"абв", QString::fromUtf8(shipments::kEmptyQuantity), 0},
          Case{"0", "Количество должно быть больше нуля!", 0},
          Case{"1,2,3", "В поле «Количество» должно быть число, а не «1,2,3».", 0},
          Case{"1e400", QString::fromUtf8(shipments::kAboveDone), 0}, Case{"-5", "", 5}}) {
        modals.expect<TForm71>("Form71", [&](TForm71& w) {
            gestures::typeOver(w.Edit1, c.typed);
            if (!c.message.isEmpty())
                messages.expect(c.message, ui::mrOk, "Ошибка");
            w.Button1->click();
            if (w.isVisible())
                w.Button2->click();
        });
        // 10 is the bound the cases are tested against: "1e400" is refused as above it, and "-5"
        // is accepted and returned as 5. A refusal returns an empty optional.
        const std::optional<double> entered = Form71->askQuantity(10);
        EXPECT_TRUE(messages.allAnswered()) << c.typed.toStdString();
        EXPECT_EQ(entered.has_value(), c.message.isEmpty()) << c.typed.toStdString();
        if (entered)
            EXPECT_EQ(*entered, c.returned);
    }
}

// A date box and the column that keeps it. Request, purchase and receipt headers are opened
// as they stand in the demo plant; the others make a new document.
struct DateBox {
    const char* window;
    const char* box;
    const char* table;
    const char* column;
};

// Form43, Form61 and Form39 reopen the lowest existing header; Form54 and Form68 make a new
// document.
const DateBox kDateBoxes[] = {
    {"Form43", "DateTimePicker1", "mnf_app.app_doc", "d_mnf"},
    {"Form43", "DateTimePicker2", "mnf_app.app_doc", "d_out"},
    {"Form61", "DateTimePicker1", "stk_purchase.purchase_doc", "d_in"},
    {"Form39", "DateTimePicker1", "stk_stocks.stock_in", "date_in"},
    {"Form54", "DateT", "stk_stocks.stock_in", "date_in"},
    {"Form68", "DateT", "stk_stocks.stock_out", "date_out"},
};

TEST_F(BadInputTest, FarDatesAreSavedAsTheBoxShowsThem)
{
    for (const DateBox& d : kDateBoxes) {
        const QString window = d.window;
        const QString table = QString::fromUtf8(d.table);
        const qint64 existing = firstId(table);
        // Both helpers put the existing row's id into %1 and run the query.
        auto text = [&](const QString& sql) { return scalar(sql.arg(existing)); };
        auto idOf = [&](const QString& sql) { return text(sql).toLongLong(); };
        // Opens the window; what it fills before the date is typed; the row it writes.
        auto open = [&]() -> qint64 {
            if (window == "Form43") {
                RequestHeader r;
                r.id = existing;
                r.counterpartyId = idOf("select id_jur_person from mnf_app.app_doc where id=%1");
                r.personId = idOf("select id_person from mnf_app.app_doc where id=%1");
                r.counterparty = "Заказчик";
                r.person = "Исполнитель";
                Form43->openExisting(r);
            } else if (window == "Form61") {
                PurchaseHeader r;
                r.id = existing;
                r.supplierId =
                    idOf("select id_jur_person from stk_purchase.purchase_doc where id=%1");
                r.personId = idOf("select id_person from stk_purchase.purchase_doc where id=%1");
                r.supplier = "Поставщик";
                r.person = "Снабженец";
                Form61->openExisting(r);
            } else if (window == "Form39") {
                ReceiptOrder r;
                r.id = existing;
                r.supplierId = idOf("select id_jur_pers from stk_stocks.stock_in where id=%1");
                r.warehouseId = idOf("select id_department from stk_stocks.stock_in where id=%1");
                r.accompanyingDocument =
                    text("select id_accomp_doc from stk_stocks.stock_in where id=%1");
                r.supplier = "Поставщик";
                r.date = QDate::currentDate();
                Form39->openExisting(r);
            } else {
                if (window == "Form54")
                    Form54->openNew();
                else
                    Form68->openNew();
                // Read after the window has closed, so the highest id is the document it just
                // wrote.
                return number("select max(id) from " + table);
            }
            return existing;
        };
        // Fills what a new document needs before its date: Form54 takes the first entries of its
        // lists, and Form68 takes the first entry of both lists it opens.
        auto fill = [&](ui::Form& f) {
            if (window == "Form54") {
                auto& e = static_cast<TForm54&>(f);
                e.lcb_dep_from->setCurrentIndex(0);
                e.lcb_stock->setCurrentIndex(0);
            } else if (window == "Form68") {
                auto& e = static_cast<TForm68&>(f);
                modals.expect<TForm34>("Form34", [](TForm34& list) { list.Button2->click(); });
                e.Button3->click();
                modals.expect<TForm5>("Form5", [](TForm5& list) { list.Button2->click(); });
                e.Button5->click();
            }
        };
        // Year 1, 1900-02-28 and 9999-12-31. The box may show a date other than the one set, so
        // the column is compared with what the box shows, not with far.
        for (QDate far : {QDate(1, 1, 1), QDate(1900, 2, 28), QDate(9999, 12, 31)}) {
            const std::string at =
                std::string(d.window) + "." + d.box + " " + far.toString(Qt::ISODate).toStdString();
            long long before = number("select count(*) from " + table);
            QDate shown;
            modals.expect(d.window, [&](ui::Form& f) {
                fill(f);
                auto* box = f.findChild<QDateEdit*>(d.box);
                box->setDate(far);
                shown = box->date();
                // Button1 saves, and the window has to close, since no refusal is expected here.
                f.findChild<QPushButton*>("Button1")->click();
                EXPECT_FALSE(f.isVisible()) << at;
            });
            const qint64 id = open();
            ASSERT_TRUE(shown.isValid()) << at;
            // The count grows by one only for a newly made document.
            EXPECT_EQ(number("select count(*) from " + table), before + (id == existing ? 0 : 1))
                << at;
            // The date is compared as dd.MM.yyyy text on both sides, so no date type conversion
            // stands between them.
            EXPECT_EQ(scalar(QString("select to_char(%1, 'DD.MM.YYYY') from %2 where id=%3")
                                 .arg(d.column, table)
                                 .arg(id)),
                      shown.toString("dd.MM.yyyy"))
                << at;
        }
    }
}

// The work-record window needs a line in production: the shop floor's own small plant.
class WorkDateTest : public ShopPlant<AppTest> {};

// Records one shift with the worker found by name and 8 in Edit6 at a far date. It then checks the
// newest shift's date, and that the timesheet holds 8 in the day's column: 9999-12-31 reads d31
// for month 12, year 9999.
TEST_F(WorkDateTest, FarWorkDatesAreRecordedAsTheBoxShowsThem)
{
    for (QDate far : {QDate(1, 1, 1), QDate(9999, 12, 31)}) {
        const std::string at = far.toString(Qt::ISODate).toStdString();
        QDate shown;
        modals.expect<TForm11>("Form11", [&](TForm11& w) {
            gestures::choose(w.LCB_id_doc, "Кронштейн");
            gestures::choose(w.LCB_id_doc_item, "Кронштейн");
            modals.expect<TForm5>("Form5", [](TForm5& list) {
                ASSERT_TRUE(DataModule6->workers->Locate("s_caption", "Иванов И.И."));
                list.Button2->click();
            });
            w.Button3->click();
            gestures::typeOver(w.Edit3, "1");
            gestures::typeOver(w.Edit6, "8");
            w.DTimeP->setDate(far);
            shown = w.DTimeP->date();
            // Button1 records the shift and Button2 closes the window.
            w.Button1->click();
            w.Button2->click();
        });
        Form11->openNew(QDate::currentDate(), 1);
        ASSERT_TRUE(shown.isValid()) << at;
        EXPECT_EQ(scalar("select to_char(data, 'DD.MM.YYYY') from accounts_dep.smena "
                         "order by id desc limit 1"),
                  shown.toString("dd.MM.yyyy"))
            << at;
        // ivanov comes from the ShopPlant fixture, and the day of the shown date picks the column,
        // such as d1 for year 1.
        EXPECT_EQ(scalar(QString("select d%1 from accounts_dep.h_tabel where w_id=%2 and "
                                 "month=%3 and year=%4")
                             .arg(shown.day())
                             .arg(ivanov)
                             .arg(shown.month())
                             .arg(shown.year())),
                  "8")
            << at;
    }
}

}  // namespace
