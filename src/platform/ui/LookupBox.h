#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVector>
#include <initializer_list>

class QWheelEvent;

namespace db {
class Query;
}

namespace ui {

// A drop-down list of a query's rows: shows one field, keeps another as the key.
class LookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupBox(QWidget* parent = nullptr);

    void setListSource(db::Query* query, const QString& keyField, const QString& listField);
    // The chosen row's key; -1 when nothing is chosen.
    qint64 KeyValue() const;
    void setKeyValue(qint64 key);
    QString Text() const { return currentText(); }
    // Chooses the row at `index` as a click in the open list does: its handlers run.
    void choose(int index);

signals:
    void keyValueChanged(qint64 key);

private:
    void reload();

    QPointer<db::Query> query_;  // the query may go before the box
    QString keyField_;
    QString listField_;
    QVector<qint64> keys_;
    qint64 wanted_ = -1;  // chosen again when the list is reloaded
    bool reloading_ = false;
};

// The mouse wheel anywhere over a window moves whichever of its lookups has the focus:
// down to the next row, up to the previous, chosen as by a click. Returns whether one took
// the turn.
bool wheelFocusedLookup(QWheelEvent* event, std::initializer_list<LookupBox*> lookups);

}  // namespace ui
