/*
 * Tests how the start-up reads and writes the style file and how the sign-in window's style
 * chooser uses it. StyleFileTest points the program at a temporary folder, routes messages to a
 * script and starts each test in the "Windows" style. Its tests cover the file's location,
 * creating the file or its folder when missing, choosing the style from the first line, and a stop
 * with a non-zero code when the file cannot be written. StyleChooserTest runs on the shell fixture
 * instead and checks the chooser's list, its selection on activation, and saving a choice.
 */
#include "ShellTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <app/Program.h>
#include <app/StyleFile.h>
#include <app/TForm23.h>
#include <gtest/gtest.h>
#include <ui/Styles.h>

namespace {

// A file that cannot be opened reads as "<missing>", which matches no expected content here, so
// the failure shows the cause.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE only leaves this helper, not the calling test, so a failed open still lets the test
// continue to its checks.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Start-up step 2 on a style file in a folder of the test.
class StyleFileTest : public ::testing::Test {
protected:
    // The message runner is swapped before any style is applied, so any message not expected by a
    // test fails it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        app::setStyleFolder(folder.path());
        previous = ui::setMessageRunner(&messages);
        ui::applyStyle(QStringLiteral("Windows"));
    }
    // allAnswered is checked before the runner is restored, while the script still belongs to this
    // test.
    void TearDown() override
    {
        EXPECT_TRUE(messages.allAnswered());
        ui::setMessageRunner(previous);
        app::setStyleFolder({});
        ui::applyStyle(QStringLiteral("Windows"));
    }
    QString path() const { return folder.filePath(QStringLiteral("t_style.txt")); }

    QTemporaryDir folder;
    ScriptedMessages messages;
    ui::MessageRunner* previous = nullptr;
};

TEST_F(StyleFileTest, LivesInTheProgramsDataFolder)
{
    EXPECT_EQ(app::styleFilePath(), path());
    // With an empty folder the path falls back to the platform's writable application-data
    // location.
    app::setStyleFolder({});
    EXPECT_EQ(app::styleFilePath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                  .filePath(QStringLiteral("t_style.txt")));
}

TEST_F(StyleFileTest, NoFileCreatesOneWithWindows)
{
    // "Onyx Blue" is set first, so an active "Windows" can only come from applySavedStyle.
    ui::applyStyle(QStringLiteral("Onyx Blue"));
    app::applySavedStyle();
    EXPECT_EQ(readFile(path()), QByteArray("Windows\n"));
    EXPECT_EQ(ui::activeStyleName(), QStringLiteral("Windows"));
}

TEST_F(StyleFileTest, MissingFolderIsMade)
{
    app::setStyleFolder(folder.filePath(QStringLiteral("kirno-erp")));
    app::applySavedStyle();
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("kirno-erp/t_style.txt"))),
              QByteArray("Windows\n"));
}

// The program runs in "Onyx Blue" when the file is read at start.
TEST_F(StyleFileTest, TheFileChoosesTheStyleByItsFirstLine)
{
    struct Case {
        const char* name;
        QByteArray file;
        const char* error;  // nullptr: none
        const char* style;
        QByteArray fileAfter;
    } const cases[] = {
        {"an empty first line appends Windows", "\nOnyx Blue\n", nullptr, "Windows",
         "\nOnyx Blue\nWindows\n"},
        {"a file without lines gets Windows", "", nullptr, "Windows", "Windows\n"},
        {"the first line names the style and the rest is ignored", "Aqua Light Slate\nOnyx Blue\n",
         nullptr, "Aqua Light Slate", "Aqua Light Slate\nOnyx Blue\n"},
        {"an unregistered name shows the error and keeps the current style", "Carbon Fibre\n",
         "Стиль «Carbon Fibre» не найден", "Onyx Blue", "Carbon Fibre\n"},
    };
    // Each case rewrites the file and resets "Onyx Blue", so no case inherits the last one's
    // style. For "Carbon Fibre\n" the error is shown, the style stays "Onyx Blue" and the file is
    // left as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.file);
        ui::applyStyle(QStringLiteral("Onyx Blue"));
        if (c.error)
            messages.expect(QString::fromUtf8(c.error), ui::mrOk, QStringLiteral("Ошибка"));
        app::applySavedStyle();
        EXPECT_TRUE(messages.allAnswered());
        EXPECT_EQ(ui::activeStyleName(), QString::fromUtf8(c.style));
        EXPECT_EQ(readFile(path()), c.fileAfter);
    }
}

TEST_F(StyleFileTest, UnwritableFileStopsTheStart)
{
    // A folder that cannot exist: its parent is a file.
    writeFile(folder.filePath(QStringLiteral("plain")), "x");
    // Its parent is a plain file, so the folder cannot be made. applySavedStyle throws, and
    // runProgram turns that into one error naming t_style.txt.
    app::setStyleFolder(folder.filePath(QStringLiteral("plain/sub")));
    EXPECT_THROW(app::applySavedStyle(), std::runtime_error);

    messages.expect(QString(), ui::mrOk, QStringLiteral("Ошибка"));
    EXPECT_NE(app::runProgram(), 0);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("t_style.txt")))
        << messages.lastText().toStdString();
}

// The sign-in window's style chooser.
using StyleChooserTest = ShellTest;

TEST_F(StyleChooserTest, ListsTheStoredEntryTheDefaultAndEveryStyleSorted)
{
    QStringList items;
    for (int i = 0; i < Form23->ComboBox1->count(); ++i)
        items << Form23->ComboBox1->itemText(i);
    for (const QString& name : ui::availableStyleNames())
        EXPECT_TRUE(items.contains(name, Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Onyx Blue")));
    EXPECT_TRUE(items.contains(QStringLiteral("Windows")));
    QStringList sorted = items;
    // Sorting a copy and comparing it proves the chooser already lists its items
    // case-insensitively sorted.
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(items, sorted);
    // With the TabFocus bit clear, Tab passes over the chooser.
    EXPECT_EQ(Form23->ComboBox1->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(StyleChooserTest, ActivationSelectsTheActiveStyle)
{
    ui::applyStyle(QStringLiteral("Onyx Blue"));
    // Hiding and showing the window again runs its activation, which selects the active style.
    Form23->hide();
    Form23->show();
    EXPECT_EQ(Form23->ComboBox1->currentText(), QStringLiteral("Onyx Blue"));
    ui::applyStyle(QStringLiteral("Windows"));
}

TEST_F(StyleChooserTest, ChoosingAStyleAppliesAndSavesIt)
{
    // The second line shows that a choice replaces the whole file, unlike applySavedStyle, which
    // keeps the lines after the first.
    QFile old(styleFolder.filePath(QStringLiteral("t_style.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("Windows\nsecond line\n");
    old.close();

    int index = Form23->ComboBox1->findText(QStringLiteral("Aqua Light Slate"));
    ASSERT_GE(index, 0);
    Form23->ComboBox1->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    emit Form23->ComboBox1->activated(index);

    EXPECT_EQ(ui::activeStyleName(), QStringLiteral("Aqua Light Slate"));
    EXPECT_EQ(readFile(styleFolder.filePath(QStringLiteral("t_style.txt"))),
              QByteArray("Aqua Light Slate\n"));
    ui::applyStyle(QStringLiteral("Windows"));
}

}  // namespace
