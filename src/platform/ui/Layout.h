#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <initializer_list>

namespace ui {

// A widget created with its component name (objectName) and, where it has one, its text.
template <typename Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

template <typename Widget>
Widget* make(QWidget* parent, const char* name, const QString& text)
{
    auto* widget = new Widget(text, parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label that names its input for keyboard users and screen readers.
QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr);

// One entry of a row or column: a widget, a layout, a stretch or fixed spacing.
class Item {
public:
    Item(QWidget* widget) : widget_(widget) {}
    Item(QLayout* layout) : layout_(layout) {}
    static Item stretch(int factor = 1)
    {
        Item i;
        i.stretch_ = factor;
        return i;
    }
    static Item space(int pixels)
    {
        Item i;
        i.space_ = pixels;
        return i;
    }
    void addTo(QBoxLayout* box) const;

private:
    Item() = default;
    QWidget* widget_ = nullptr;
    QLayout* layout_ = nullptr;
    int stretch_ = 0;
    int space_ = 0;
};

QHBoxLayout* row(std::initializer_list<Item> items);
QVBoxLayout* column(std::initializer_list<Item> items);

// Label and input pairs; each label becomes its input's buddy.
struct FormRow {
    QLabel* label;
    QWidget* field;
};
QFormLayout* form(std::initializer_list<FormRow> rows);

// A field of a grid with the label made for it (a component name and UTF-8 text, a child of the
// field's parent); `after` (a "..." button, a unit) stands to its right, `span` columns wide.
struct GridField {
    GridField(const char* labelName, const char* text, QWidget* field, QWidget* after = nullptr,
              int span = 1)
        : labelName(labelName), text(text), field(field), after(after), span(span)
    {}
    // A label the window keeps to change it later, or none (a check box under the fields).
    GridField(QLabel* label, QWidget* field, QWidget* after = nullptr, int span = 1)
        : label(label), field(field), after(after), span(span)
    {}

    const char* labelName = nullptr;
    const char* text = nullptr;
    QLabel* label = nullptr;
    QWidget* field;
    QWidget* after = nullptr;
    int span = 1;
};
// Fields one to a row, as an editor shows them.
QGridLayout* fieldRows(std::initializer_list<GridField> fields);
// Fields two to a row, as a document's header shows them (a field spanning more columns
// takes a row of its own); `stretchColumn` takes the spare width.
QGridLayout* fieldPairs(std::initializer_list<GridField> fields, int stretchColumn = 1);

}  // namespace ui
