#pragma once

#include "Query.h"

#include <QMap>

namespace db {

// A table opened by name, with edit and post of the current row.
class Table : public Query {
    Q_OBJECT
public:
    explicit Table(Connection* connection, QObject* parent = nullptr);

    QString TableName() const { return tableName_; }
    void setTableName(const QString& name) { tableName_ = name; }
    void setOrderBy(const QString& order) { orderBy_ = order; }

    void Open() override;
    void Edit();
    void setValue(const QString& field, const QVariant& value);
    // Writes the edited values of the current row and reads the table again.
    void Post();

private:
    QString tableName_;
    QString orderBy_;
    QMap<QString, QVariant> edits_;
    bool editing_ = false;
};

}  // namespace db
