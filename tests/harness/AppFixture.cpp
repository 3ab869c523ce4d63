/*
 * Brings up a whole application for each test on top of the fresh database. SetUp sends user
 * settings to a temporary folder, installs the scripted modal and message runners and creates the
 * windows. TearDown fails the test for scripted windows or messages left unused, for any visible
 * form other than Form23, or for a transaction left open on the data module's connection. Only
 * then does it destroy the windows, restore the previous runners and hand over to DbTest.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QSettings>
#include <app/Windows.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <ui/DataGrid.h>
#include <ui/Form.h>

void AppTest::SetUp()
{
    DbTest::SetUp();
    // Each case starts with windows nobody has arranged.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
    previousModals_ = ui::setModalRunner(&modals);
    previousMessages_ = ui::setMessageRunner(&messages);
    createApplicationWindows();
}

void AppTest::TearDown()
{
    EXPECT_TRUE(modals.allShown())
        << "windows expected but never shown: " << modals.pending().join(", ").toStdString();
    EXPECT_TRUE(messages.allAnswered())
        << "messages expected but never shown: " << messages.pending().join(" | ").toStdString();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<ui::Form*>(widget);
        if (form && form->isVisible() && form->objectName() != QLatin1String("Form23"))
            ADD_FAILURE() << "window left open: " << form->objectName().toStdString() << " \""
                          << form->windowTitle().toStdString() << "\"";
    }
    // DataModule6 and its connection are checked before use, since either pointer may be null
    // here.
    if (DataModule6 && DataModule6->ADO_DB)
        EXPECT_FALSE(DataModule6->ADO_DB->inTransaction())
            << "the application's connection was left inside a transaction";
    destroyApplicationWindows();
    ui::setModalRunner(previousModals_);
    ui::setMessageRunner(previousMessages_);
    DbTest::TearDown();
}

QStringList AppTest::columnTexts(const ui::DataGrid& grid, const QString& field)
{
    QStringList texts;
    for (int row = 0; row < grid.visibleRowCount(); ++row)
        texts << grid.cellText(row, field);
    return texts;
}
