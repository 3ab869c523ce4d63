#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QChartView;

namespace ui {

// A value axis from 0 to a round top in round steps (0, 100, 200, 300, 400 for a tallest bar
// of 308): a step of 1, 2 or 5 times a power of ten, about five of them.
struct RoundAxis {
    double top = 1;
    double step = 1;
    int ticks() const { return int(top / step + 0.5) + 1; }
};
RoundAxis roundAxis(double tallest);

// Bars of one value a category, one set a series name; the chart is drawn anew. Each bar's
// tooltip names its category in full (`names`, the axis may show a short label) and its
// value as `valueText` writes it.
struct BarChartData {
    QString title;
    QStringList labels;
    QStringList names;
    std::map<QString, QList<double>> sets;
    std::function<QString(double)> valueText;
};
void drawBars(QChartView* view, const BarChartData& data);

// What the tooltip of a bar says: its full name, its set where there are several, its value.
QString barToolTip(const BarChartData& data, const QString& set, int index);

}  // namespace ui
