/*
 * A line edit that turns its text into a like filter on one column of an attached query, reapplied
 * on every text change, and that moves the query's cursor with Up and Down. Until attach is
 * called, the box behaves as an ordinary edit.
 */
#include "SearchBox.h"

#include "Handlers.h"

#include <QKeyEvent>
#include <db/Query.h>
#include <db/SqlText.h>

namespace ui {

SearchBox::SearchBox(QWidget* parent) : QLineEdit(parent)
{
    // Filtering runs on every text change, including text set by code.
    connect(this, &QLineEdit::textChanged, this, [this] { guarded([this] { applyFilter(); }); });
}

void SearchBox::attach(db::Query* query, const QString& column, Match match, KeyPolicy keys)
{
    query_ = query;
    column_ = column;
    match_ = match;
    keys_ = keys;
}

QString SearchBox::filterFor(const QString& column, const QString& text, Match match)
{
    // Prefix with "abc" gives the pattern "abc%", and Anywhere gives "%abc%". The whole pattern is
    // quoted; the column name is inserted as it is.
    QString pattern = (match == Anywhere ? QStringLiteral("%") : QString()) + text + '%';
    return column + QStringLiteral(" like ") + db::quoted(pattern);
}

void SearchBox::applyFilter()
{
    if (!query_)
        return;
    // Empty text switches filtering off, which leaves the last filter string set but unused.
    if (text().isEmpty()) {
        query_->setFiltered(false);
        return;
    }
    query_->setFilter(filterFor(column_, text(), match_));
    query_->setFiltered(true);
}

void SearchBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        if (query_)
            event->key() == Qt::Key_Up ? query_->Prior() : query_->Next();
        return;
    }
    if (keys_ == ArrowsOnly) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Printable keys, Backspace and Paste edit the text. Return, Enter, Escape, Tab and F5 are
    // ignored so the window handles them. Every other key, such as Left, Home or Delete, is
    // accepted and swallowed.
    bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (typed || event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab
        || event->key() == Qt::Key_F5) {
        event->ignore();  // the window's default and cancel buttons and F5 still work
        return;
    }
    event->accept();
}

}  // namespace ui
