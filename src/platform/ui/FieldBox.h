#pragma once

#include <QLineEdit>
#include <QPointer>

namespace db {
class Query;
}

namespace ui {

// A read-only box showing one field of a query's current row.
class FieldBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* parent = nullptr);
    void setField(db::Query* query, const QString& field);

private:
    void refresh();
    QPointer<db::Query> query_;  // the query may go before the box
    QString field_;
};

}  // namespace ui
