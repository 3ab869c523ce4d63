// Shows every window of the program on the database of the data source kirno_erp_dev and
// saves each as a PNG: render_windows [FOLDER] (default screenshots). scripts/render-windows
// starts a throw-away demo database for it.
//
// The windows are opened the way the user opens them: the sign-in window first, then the
// service code's sign-in and every item of the main menu (each window is saved while it is
// shown modally, with what the menu prepares for it); the windows that the menu does not
// reach are saved afterwards as they are.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <app/Program.h>
#include <app/StyleFile.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <app/Windows.h>
#include <cstdio>
#include <ui/Form.h>
#include <ui/MessageBox.h>
#include <ui/ModalRunner.h>

namespace {

QString outputFolder;
QSet<QString> saved;
int failures = 0;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void save(const QPixmap& picture, const QString& name)
{
    QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

void saveWindow(ui::Form& form)
{
    if (saved.contains(form.objectName()))
        return;
    saved.insert(form.objectName());
    settle();
    save(form.grab(), form.objectName());
}

// The main window with one of its menus dropped down, as the user sees it.
void saveMenu(TForm1& form, QAction* submenu)
{
    QMenu* menu = submenu->menu();
    QRect item = form.MainMenu1->actionGeometry(submenu);
    QPoint at = form.MainMenu1->mapTo(&form, item.bottomLeft());
    menu->popup(form.mapToGlobal(at));
    settle();
    QPixmap window = form.grab();
    QPixmap dropped = menu->grab();
    menu->hide();
    QPixmap picture(
        window.size().expandedTo(QSize(at.x() + dropped.width(), at.y() + dropped.height())));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window);
    painter.drawPixmap(at, dropped);
    painter.end();
    save(picture, QStringLiteral("Form1_menu_") + submenu->objectName());
}

void walkMenu(TForm1& form)
{
    for (QAction* submenu : form.MainMenu1->actions())
        if (submenu->isVisible() && submenu->menu())
            saveMenu(form, submenu);
    for (QAction* submenu : form.MainMenu1->actions()) {
        if (!submenu->menu())
            continue;
        for (QAction* item : submenu->menu()->actions()) {
            if (item->isSeparator() || !item->isVisible() || item == form.N28 || item == form.N5)
                continue;
            item->trigger();
        }
    }
}

// Saves each window shown modally, then closes it at once.
class SavingRunner : public ui::ModalRunner {
public:
    int run(ui::Form& form) override
    {
        form.show();
        saveWindow(form);
        if (auto* menu = qobject_cast<TForm1*>(&form))
            walkMenu(*menu);
        if (form.isVisible())
            form.Close();
        return ui::mrCancel;
    }
};

// Messages go to the output; questions are answered No so nothing changes.
class LoggingMessages : public ui::MessageRunner {
public:
    int ask(const ui::MessageRequest& request) override
    {
        std::fprintf(stderr, "message \"%s\": %s\n", qPrintable(request.title),
                     qPrintable(request.text));
        return request.buttons == ui::Buttons::Ok ? ui::mrOk : ui::mrNo;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(outputFolder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(outputFolder));
        return 1;
    }
    QTemporaryDir styleFolder;
    app::setStyleFolder(styleFolder.path());
    // The windows as they are made, and nothing of them kept in the user's settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, styleFolder.path());
    SavingRunner modals;
    LoggingMessages messages;
    ui::setModalRunner(&modals);
    ui::setMessageRunner(&messages);

    app::applySavedStyle();
    createApplicationWindows();
    Form23->commandLine.clear();
    Form23->activateWindow();
    saveWindow(*Form23);

    // The service code's sign-in shows the main window, and the main window every menu.
    Form23->Button1->click();

    // What the menu does not reach.
    QList<ui::Form*> rest;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ui::Form*>(widget))
            if (!saved.contains(form->objectName()))
                rest << form;
    std::sort(rest.begin(), rest.end(), [](ui::Form* a, ui::Form* b) {
        return a->objectName().mid(4).toInt() < b->objectName().mid(4).toInt();
    });
    for (ui::Form* form : rest)
        modals.run(*form);

    destroyApplicationWindows();
    std::printf("%d windows saved in %s\n", int(saved.size()), qPrintable(outputFolder));
    return failures ? 1 : 0;
}
