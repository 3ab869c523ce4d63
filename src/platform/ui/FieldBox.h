#pragma once

#include <QLineEdit>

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
    db::Query* query_ = nullptr;
    QString field_;
};

} // namespace ui
