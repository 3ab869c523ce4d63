#include "Layout.h"

#include "Form.h"

#include <vector>

namespace ui {

QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = make<QLabel>(parent, name, text);
    if (buddy) {
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
    }
    return l;
}

void Item::addTo(QBoxLayout* box) const
{
    if (widget_)
        box->addWidget(widget_);
    else if (layout_)
        box->addLayout(layout_);
    else if (space_)
        box->addSpacing(space_);
    else
        box->addStretch(stretch_);
}

QHBoxLayout* row(std::initializer_list<Item> items)
{
    auto* box = new QHBoxLayout;
    for (const Item& item : items)
        item.addTo(box);
    return box;
}

QVBoxLayout* column(std::initializer_list<Item> items)
{
    auto* box = new QVBoxLayout;
    for (const Item& item : items)
        item.addTo(box);
    return box;
}

QFormLayout* form(std::initializer_list<FormRow> rows)
{
    auto* layout = new QFormLayout;
    for (const FormRow& r : rows) {
        if (r.label && r.field) {
            r.label->setBuddy(r.field);
            r.field->setAccessibleName(r.label->text());
        }
        layout->addRow(r.label, r.field);
    }
    return layout;
}

namespace {

// The label of a field: made for it, or the window's own, made its buddy here.
QLabel* labelOf(const GridField& f)
{
    if (f.labelName)
        return label(f.field->parentWidget(), f.labelName, QString::fromUtf8(f.text), f.field);
    if (f.label) {
        f.label->setBuddy(f.field);
        f.field->setAccessibleName(f.label->text());
    }
    return f.label;
}

// Puts one field at a row and column: its label, the field, and what stands after it.
void place(QGridLayout* grid, const GridField& f, int row, int column)
{
    if (QLabel* l = labelOf(f))
        grid->addWidget(l, row, column);
    grid->addWidget(f.field, row, column + 1, 1, f.span);
    if (f.after)
        grid->addWidget(f.after, row, column + 1 + f.span);
}

// Tab goes through the fields as they stand on the screen, each box before what stands
// after it; the window learns its boxes so that the first one has the focus.
void orderAsShown(std::initializer_list<GridField> fields)
{
    std::vector<QWidget*> shown;
    for (const GridField& f : fields) {
        shown.push_back(f.field);
        if (f.after)
            shown.push_back(f.after);
    }
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i - 1]->window() == shown[i]->window())
            QWidget::setTabOrder(shown[i - 1], shown[i]);
    std::vector<QWidget*> boxes;
    for (const GridField& f : fields)
        boxes.push_back(f.field);
    if (auto* form = boxes.empty() ? nullptr : qobject_cast<Form*>(boxes.front()->window()))
        form->addEditorBoxes(boxes);
}

}  // namespace

QGridLayout* fieldRows(std::initializer_list<GridField> fields)
{
    auto* grid = new QGridLayout;
    int row = 0;
    for (const GridField& f : fields)
        place(grid, f, row++, 0);
    orderAsShown(fields);
    return grid;
}

QGridLayout* fieldPairs(std::initializer_list<GridField> fields, int stretchColumn)
{
    auto* grid = new QGridLayout;
    int at = 0;
    for (const GridField& f : fields) {
        if (f.span > 1 && at % 2)
            ++at;
        place(grid, f, at / 2, at % 2 * 2);
        at += f.span > 1 ? 2 : 1;
    }
    orderAsShown(fields);
    grid->setColumnStretch(stretchColumn, 1);
    return grid;
}

}  // namespace ui
