#include "BuildStamp.h"

#include <app/Program.h>
#include <app/TForm23.h>

#include <QString>
#include <QTimer>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Table.h>
#include <ui/MessageBox.h>

namespace app {

namespace {

// A character of the text, or a blank past its end.
char at(std::string_view text, std::size_t index)
{
    return index < text.size() ? text[index] : ' ';
}

int digit(char c)
{
    return c - '0';
}

QString twoDigits(int value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

}  // namespace

BuildStamp parseBuildStamp(std::string_view dateText, std::string_view timeText)
{
    // 1. Month, told apart by the third letter (and the second or first where it is shared).
    int month;
    switch (at(dateText, 2)) {
    case '?':
        month = 1;
        break;
    case 'n':
        month = at(dateText, 1) == 'a' ? 1 : 6;
        break;
    case 'b':
        month = 2;
        break;
    case 'r':
        month = at(dateText, 0) == 'M' ? 3 : 4;
        break;
    case 'y':
        month = 5;
        break;
    case 'l':
        month = 7;
        break;
    case 'g':
        month = 8;
        break;
    case 'p':
        month = 9;
        break;
    case 't':
        month = 10;
        break;
    case 'v':
        month = 11;
        break;
    default:
        month = 12;
        break;
    }
    // 2. Day: the tens may be a blank.
    int day;
    if (at(dateText, 4) == '?')
        day = 1;
    else
        day = (at(dateText, 4) == ' ' ? 0 : digit(at(dateText, 4)) * 10) + digit(at(dateText, 5));
    // 3. Year as its four characters.
    QString year;
    if (at(dateText, 7) == '?')
        year = QStringLiteral("1900");
    else
        for (std::size_t i = 7; i <= 10; ++i)
            year += QLatin1Char(at(dateText, i));

    BuildStamp stamp;
    // 4. Seconds since midnight from hh:mm:ss.
    stamp.time = 36000 * digit(at(timeText, 0)) + 3600 * digit(at(timeText, 1))
        + 600 * digit(at(timeText, 3)) + 60 * digit(at(timeText, 4)) + 10 * digit(at(timeText, 6))
        + digit(at(timeText, 7));
    // 5. YYYYMMDD.
    stamp.date = (year + twoDigits(month) + twoDigits(day)).toInt();
    return stamp;
}

void checkBuildStamp()
{
    checkBuildStamp(programDateText(), programTimeText());
}

void checkBuildStamp(std::string_view dateText, std::string_view timeText)
{
    // Without a connection there is nothing to compare with, and the failure that closed it
    // has had its message. Inside an action's transaction the check would join it.
    db::Connection* connection = DataModule6 ? DataModule6->ADO_DB : nullptr;
    if (!connection || !connection->Connected() || connection->inTransaction())
        return;
    BuildStamp stamp = parseBuildStamp(dateText, timeText);
    session().buildDate = stamp.date;
    session().buildTime = stamp.time;

    // 6. The first row of ver; a table without one gets this build's stamp.
    db::Table* ver = DataModule6->ver;
    ver->Close();
    ver->Open();
    if (ver->IsEmpty()) {
        db::Command(ver->connection())
            .Execute(QStringLiteral("insert into ver(d, t, delim) values (%1, %2, '.')")
                         .arg(stamp.date)
                         .arg(stamp.time));
        ver->Close();
        ver->Open();
    }
    ver->First();
    DataModule6->decimal_separator = ver->FieldByName(QStringLiteral("delim")).asString();

    // 7. A newer program writes its stamp.
    int d = ver->FieldByName(QStringLiteral("d")).asInt();
    int t = ver->FieldByName(QStringLiteral("t")).asInt();
    if (d < stamp.date || (d == stamp.date && t < stamp.time)) {
        ver->Edit();
        ver->setValue(QStringLiteral("d"), stamp.date);
        ver->setValue(QStringLiteral("t"), stamp.time);
        ver->Post();
        d = stamp.date;
        t = stamp.time;
    }

    // 8. An older one leaves.
    if (stamp.date < d || (d == stamp.date && stamp.time < t)) {
        Form23->startForcedExit();
        ui::showError(QStringLiteral(
            "Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        endProgram();
    }

    // 9.
    ver->Close();
}

}  // namespace app
