#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <ui/DataGrid.h>

// What a user's hands do to the windows: typing, choosing from a list, clicking titles and
// cell buttons.
namespace gestures {

// Types text key by key, press and release, as a keyboard sends it; QTest's key clicks know
// only ASCII, and the boxes are typed into in Russian.
inline void type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Presses a key with its modifiers, as a keyboard sends it.
inline void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &up);
}

// Empties the box as a user does: Backspace from the end until nothing is left (a search box
// lets through only typed characters and Backspace).
inline void erase(QLineEdit* box)
{
    press(box, Qt::Key_End);
    for (qsizetype left = box->text().size(); left > 0; --left)
        press(box, Qt::Key_Backspace);
}

// Types the text in place of what the box holds.
inline void typeOver(QLineEdit* box, const QString& text)
{
    erase(box);
    type(box, text);
}

// Pastes the text in place of what the box holds (Ctrl+V): what nobody would type key by key.
inline void pasteOver(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    erase(box);
    press(box, Qt::Key_V, Qt::ControlModifier);
}

// Chooses the first entry of a drop-down list that starts with the text, as a click in the
// open list does: the box's handlers run.
inline void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchStartsWith);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline void clickTitle(ui::DataGrid& grid, const QString& title)
{
    int column = int(grid.columnTitles().indexOf(title));
    ASSERT_GE(column, 0) << title.toStdString();
    QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, 4));
}

// A click on the small button at the right edge of the current row's cell in a button
// column: only there does the grid press it.
inline void clickCellButton(ui::DataGrid& grid, const QString& title)
{
    int column = int(grid.columnTitles().indexOf(title));
    ASSERT_GE(column, 0) << title.toStdString();
    QModelIndex index = grid.model()->index(grid.currentIndex().row(), column);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellButtonRect(index).center());
}

inline void doubleClickCurrentRow(ui::DataGrid& grid)
{
    QPoint at = grid.visualRect(grid.currentIndex()).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}

// The sum of a grid's number column as the user reads it.
inline double columnSum(const ui::DataGrid& grid, const QString& field)
{
    double sum = 0;
    for (int row = 0; row < grid.visibleRowCount(); ++row)
        sum += grid.cellText(row, field).remove(' ').replace(',', '.').toDouble();
    return sum;
}

}  // namespace gestures
