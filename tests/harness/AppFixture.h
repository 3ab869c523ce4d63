#pragma once

#include "DbFixture.h"
#include "Scripted.h"

#include <QStringList>
#include <QTemporaryDir>

namespace ui {
class DataGrid;
}

// A fresh database and a fresh application: the data module connected to the default data
// source (pointed at the test database) and every window created. Modal windows and
// message boxes go through the scripts; anything left unanswered or open fails the test.
class AppTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of one column of a grid, top to bottom, as the user sees them.
    static QStringList columnTexts(const ui::DataGrid& grid, const QString& field);

    ScriptedModals modals;
    ScriptedMessages messages;

private:
    QTemporaryDir settingsFolder_;
    ui::ModalRunner* previousModals_ = nullptr;
    ui::MessageRunner* previousMessages_ = nullptr;
};

class DemoAppTest : public AppTest {
protected:
    bool wantsDemo() const override { return true; }
};
