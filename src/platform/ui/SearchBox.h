#pragma once

#include <QLineEdit>
#include <QPointer>

namespace db {
class Query;
}

namespace ui {

// The search box above a list: its text filters the list's query on one column, and Up
// and Down move the list while the caret stays in the box.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    enum Match { Prefix, Anywhere };
    // AllKeys: no key goes on to the box but typed characters and Backspace.
    // ArrowsOnly: only Up and Down are taken.
    enum KeyPolicy { AllKeys, ArrowsOnly };

    explicit SearchBox(QWidget* parent = nullptr);

    void attach(db::Query* query, const QString& column, Match match = Prefix,
                KeyPolicy keys = AllKeys);
    void setColumn(const QString& column) { column_ = column; }

    static QString filterFor(const QString& column, const QString& text, Match match);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyFilter();

    QPointer<db::Query> query_;  // the query may go before the box
    QString column_;
    Match match_ = Prefix;
    KeyPolicy keys_ = AllKeys;
};

}  // namespace ui
