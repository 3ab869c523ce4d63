#pragma once

#include "QueryModel.h"

#include <QTableView>
#include <initializer_list>

class QAction;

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

signals:
    void titleClicked(const QString& field);
    void rowDoubleClicked();
    void cellButtonClicked(const QString& field);
    void checkBoxClicked(const QString& field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void syncFromQuery(int recNo);
    void applyColumns();
    void claimFields();
    void cellClicked(const QModelIndex& index);
    int columnOf(const QString& field) const;

    QueryModel* model_;
    GridRefresher* refresher_;
    QVector<GridColumn> columns_;
    bool syncing_ = false;
    QPoint releasedAt_;
    QAction* spreadsheetAction_;
};

}  // namespace ui
