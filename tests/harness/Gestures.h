#pragma once

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <ui/DataGrid.h>

// What a user's hands do to the windows: typing, clicking titles and cell buttons.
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
        sum += grid.cellText(row, field).replace(',', '.').toDouble();
    return sum;
}

}  // namespace gestures
