/*
 * Shows one field of a query's current row, read-only, reloaded on each row change or close; blank
 * without an active query holding that field.
 */
#include "FieldBox.h"

#include <db/Query.h>

namespace ui {

FieldBox::FieldBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
}

void FieldBox::setField(db::Query* query, const QString& field)
{
    // Drops the previous query's connections, so that query stops updating this box.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    field_ = field;
    connect(query_, &db::Query::currentChanged, this, &FieldBox::refresh);
    connect(query_, &db::Query::closed, this, &FieldBox::refresh);
    refresh();
}

void FieldBox::refresh()
{
    if (!query_ || !query_->Active() || !query_->hasField(field_))
        setText({});
    else
        setText(query_->FieldByName(field_).asString());
}

}  // namespace ui
