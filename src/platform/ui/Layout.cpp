#include "Layout.h"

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

} // namespace ui
