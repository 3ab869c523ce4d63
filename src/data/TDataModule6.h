#pragma once

#include <QObject>
#include <QString>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <db/Table.h>

// The one connection of the program, the datasets several windows share, and the
// commands that run SQL built at run time.
class TDataModule6 : public QObject {
    Q_OBJECT
public:
    // The program starts connected to the default data source as the superuser.
    static QString defaultConnectionString();

    // The item lists open sorted by name; their SQL orders the rows so (items "ii",
    // nomenclature "n"), read from an index, so that the first screen comes at once.
    static constexpr const char* kItemsByName = "marka, s_nom ASC";
    static constexpr const char* kItemsByNameSql =
        "order by lower(ii.marka) COLLATE \"C\" NULLS FIRST, "
        "lower(n.s_caption) COLLATE \"C\" NULLS FIRST";

    // Opens the connection at once; throws db::Error when it cannot.
    explicit TDataModule6(const QString& connectionString = defaultConnectionString(),
                          QObject* parent = nullptr);

    db::Connection* ADO_DB;
    db::Query* workers;
    db::Query* Control;
    db::Query* operation;
    db::Query* operation_type;
    db::Query* Smena1;
    db::Query* Smena2;
    db::Command* DelSmena;
    db::Query* Smena3;
    db::Command* H_Tabel_ins;
    db::Query* Smena4;
    db::Query* department;
    db::Command* cmd_all;
    db::Query* inventory_items;
    db::Table* ver;
    db::Query* staffpos;
    db::Query* nomenclature;
    db::Query* role;
    db::Query* proc_tech;
    db::Query* jur_person;
    db::Query* stock;
    db::Query* stock_in;
    db::Table* msm;
    db::Query* app_doc;
    db::Query* app_spec;
    db::Query* spec_out;
    db::Query* user;

    QString decimal_separator;

    // Every decimal number written into SQL text goes through here; anything but a plain
    // number, or a separator other than "." or ",", is refused (Refusal).
    QString SqlNumber(const QString& text) const;

    // Runs a statement built at run time through cmd_all.
    void execute(const QString& sql);

    // The connection of long reads (reports): one of their own that prefers a standby, when
    // the plant names several servers, so that they do not load the primary; else ADO_DB.
    // Opened on first use with ADO_DB's login; throws db::Error when it cannot be.
    db::Connection* readingConnection();
    // Said under a report read through `connection` when it is a standby that lags: how old
    // its data is. Empty when the data is current.
    static QString dataAgeNote(db::Connection& connection);

private:
    db::Query* query(const char* name, const QString& sql);
    db::Connection* standbyReads_ = nullptr;
    db::Command* command();
};

extern TDataModule6* DataModule6;
