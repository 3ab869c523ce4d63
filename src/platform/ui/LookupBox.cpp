/*
 * Fills a combo box from a query's rows and keeps, beside the items, a list of keys at the same
 * indexes, so the chosen row's key can be read or set. The list is rebuilt each time the query
 * opens, closes or reorders, and the key last wanted is chosen again afterwards. Changes made
 * during a rebuild emit nothing; any other change remembers the new key and emits keyValueChanged.
 */
#include "LookupBox.h"

#include <QWheelEvent>
#include <db/Query.h>

namespace ui {

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // clear() during a rebuild drops the index to -1; without this guard wanted_ would be lost
        // and a change would be emitted for every rebuild.
        if (reloading_)
            return;
        wanted_ = KeyValue();
        emit keyValueChanged(wanted_);
    });
}

void LookupBox::setListSource(db::Query* query, const QString& keyField, const QString& listField)
{
    // Cuts every connection from the old query to this box, so it no longer triggers reload.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    keyField_ = keyField;
    listField_ = listField;
    connect(query_, &db::Query::opened, this, &LookupBox::reload);
    connect(query_, &db::Query::closed, this, &LookupBox::reload);
    connect(query_, &db::Query::rowsReordered, this, &LookupBox::reload);
    reload();
}

void LookupBox::reload()
{
    // Taken before clear(), which leaves nothing chosen.
    qint64 key = wanted_;
    reloading_ = true;
    clear();
    keys_.clear();
    if (query_ && query_->Active()) {
        int keyIndex = query_->fieldIndex(keyField_);
        int listIndex = query_->fieldIndex(listField_);
        if (keyIndex >= 0 && listIndex >= 0) {
            const auto& keys = query_->rows().column(keyIndex);
            const auto& texts = query_->rows().column(listIndex);
            QStringList items;
            for (int p = 0; p < query_->RecordCount(); ++p) {
                uint32_t row = query_->rowAt(p);
                // keys_ and the items grow together, so an item's index is also its key's index.
                keys_ << keys.integer(row);
                items << texts.display(row);
            }
            addItems(items);
        }
    }
    // indexOf gives -1 for a key not in the list (or for wanted_ of -1), which leaves nothing
    // chosen.
    setCurrentIndex(int(keys_.indexOf(key)));
    reloading_ = false;
}

qint64 LookupBox::KeyValue() const
{
    int index = currentIndex();
    return index >= 0 && index < keys_.size() ? keys_[index] : -1;
}

void LookupBox::setKeyValue(qint64 key)
{
    setCurrentIndex(int(keys_.indexOf(key)));
    // Set after setCurrentIndex, whose signal has just stored the found key or -1: a key not yet
    // in the list is still chosen once a rebuild brings it.
    wanted_ = key;
}

void LookupBox::choose(int index)
{
    setCurrentIndex(index);
    // setCurrentIndex alone emits only currentIndexChanged; handlers of a user's click listen to
    // activated.
    emit activated(index);
}

bool wheelFocusedLookup(QWheelEvent* event, std::initializer_list<LookupBox*> lookups)
{
    int turn = event->angleDelta().y();
    for (LookupBox* lookup : lookups) {
        if (!lookup->hasFocus() || turn == 0)
            continue;
        // A turn toward the user has a negative y and moves down: at index 3, a y of -120 chooses
        // 4. At either end nothing changes, yet the turn is still accepted so the window does not
        // scroll.
        int next = lookup->currentIndex() + (turn < 0 ? 1 : -1);
        if (next >= 0 && next < lookup->count())
            lookup->choose(next);
        event->accept();
        return true;
    }
    return false;
}

}  // namespace ui
