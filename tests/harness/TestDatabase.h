#pragma once

#include <QString>

// The test cluster comes from PGHOST, PGPORT, PGUSER and PGPASSWORD; a test run without
// them fails at once rather than skipping.
namespace testdb {

QString host();
QString port();
QString user();
QString password();

// An ODBC connection string for a database of the test cluster.
QString connectionString(const QString& database);

// Database of this test process, made anew from a template before each test.
QString processDatabase();

enum class Template { Reference, Demo };

// Drops the process database and copies it from the template, which is built on first
// use with scripts/create-database.
void recreateProcessDatabase(Template kind);
void dropProcessDatabase();

// Points the data source the program uses by default at the process database.
void writeOdbcFiles();

// Runs scripts/create-database; returns its exit code and puts its output in *output.
int runCreateDatabase(const QString& database, bool demo, QString* output = nullptr);

// Runs one statement on the cluster's maintenance database.
void adminExec(const QString& sql);
QString adminScalar(const QString& sql);

}  // namespace testdb
