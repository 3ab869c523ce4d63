#pragma once

#include "QueryModel.h"

#include <QHash>
#include <QTableView>
#include <initializer_list>

class QAction;
class QSettings;

namespace db {
class Query;
}

namespace ui {

class GridRefresher;

// A grid bound to a query. Its current row and the query's RecNo always agree. The list
// follows what other workstations change (GridRefresher).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return model_->query(); }

    void addColumn(const QString& field, const QString& title, int width = 100,
                   GridColumn::Kind kind = GridColumn::Text);
    struct TextColumn {
        const char* field;
        const char* title;
        int width;
    };
    void addColumns(std::initializer_list<TextColumn> columns);
    void setColumnVisible(const QString& field, bool visible);
    // Centred or otherwise placed cells; by default numbers go right and text left.
    void setColumnAlignment(const QString& field, Qt::Alignment alignment);
    // A title that follows the data shown (a report's days of the month).
    void setColumnTitle(const QString& field, const QString& title);
    void setRowColor(std::function<QColor(const RowView&)> color);
    // The font colour of a whole row; invalid keeps the grid's own.
    void setRowFontColor(std::function<QColor(const RowView&)> color);
    void setMultiSelect(bool on);

    // RecNos of the selected rows, in grid order; the current row when nothing is marked.
    QVector<int> selectedRecNos() const;
    int visibleRowCount() const;
    QString cellText(int row, const QString& field) const;
    QStringList columnTitles() const;
    const QVector<GridColumn>& columns() const { return columns_; }
    // "Сохранить в Excel" of the grid's context menu, Ctrl+E: the grid as shown, to a file
    // the user chooses.
    QAction* spreadsheetAction() const { return spreadsheetAction_; }
    void saveAsSpreadsheet();
    // Where a button column draws its button in a cell: only a click there presses it.
    QRect cellButtonRect(const QModelIndex& index) const;

    // The widest a column grows to show its values: about 40 characters.
    int widthLimit() const;
    // The widths and order of the columns the user set, kept in the window's settings.
    void rememberView(QSettings& settings) const;
    void recallView(const QSettings& settings);
    // The columns as the window made them, fitted to the list shown.
    void restoreDefaultView();
    QAction* defaultViewAction() const { return defaultViewAction_; }

signals:
    void titleClicked(const QString& field);
    void rowDoubleClicked();
    void cellButtonClicked(const QString& field);
    void checkBoxClicked(const QString& field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The whole text of a cell too narrow for it, as a tooltip.
    bool viewportEvent(QEvent* event) override;

private:
    void syncFromQuery(int recNo);
    void applyColumns();
    // Each column as wide as its title and the widest value of the first screen, never
    // narrower than the window made it, at most widthLimit().
    void fitColumns();
    int textWidth(const QModelIndex& index) const;
    void columnResizedByUser(int column, int width);
    void claimFields();
    void cellClicked(const QModelIndex& index);
    int columnOf(const QString& field) const;

    QueryModel* model_;
    GridRefresher* refresher_;
    QVector<GridColumn> columns_;
    bool syncing_ = false;
    QPoint releasedAt_;
    QAction* spreadsheetAction_;
    QAction* defaultViewAction_;
    // Widths by field: fitted to the list, and those the user dragged, which win.
    QHash<QString, int> fitted_;
    QHash<QString, int> userWidths_;
    bool placingColumns_ = false;
};

}  // namespace ui
