/*
 * Rebuilds a QtCharts bar chart from BarChartData. The old series and axes are removed, each entry
 * of sets becomes one bar set in the map's name order, and the value axis runs from 0 to the top
 * that roundAxis picks. Tooltips read a shared copy of the data through barToolTip.
 */
#include "BarChart.h"

#include <QCursor>
#include <QToolTip>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace ui {

// A zero, negative or NaN tallest keeps the default axis of 0 to 1. For 308: rough is 61.6 and
// power is 10; none of 10, 20 or 50 reaches 61.6, so the step stays 100 and the top is 400. For 7
// the step is 2 and the top is 8.
RoundAxis roundAxis(double tallest)
{
    if (!(tallest > 0))
        return {};
    const double rough = tallest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    // The tiny subtraction keeps an exact multiple, such as 300 with step 100, from rounding up to
    // the next step.
    return {std::ceil(tallest / step - 1e-9) * step, step};
}

QString barToolTip(const BarChartData& data, const QString& set, int index)
{
    const auto values = data.sets.find(set);
    // An unknown set or an out-of-range index gives empty text; a missing full name falls back to
    // the label.
    if (values == data.sets.end() || index < 0 || index >= values->second.size())
        return {};
    const QString name = index < data.names.size() ? data.names[index] : data.labels.value(index);
    const double value = values->second[index];
    const QString shown = data.valueText ? data.valueText(value) : QString::number(value);
    return data.sets.size() > 1 ? QStringLiteral("%1, %2: %3").arg(name, set, shown)
                                : QStringLiteral("%1: %2").arg(name, shown);
}

void drawBars(QChartView* view, const BarChartData& data)
{
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(data.title);
    auto* series = new QBarSeries;
    double tallest = 0;
    for (const auto& [name, values] : data.sets) {
        auto* set = new QBarSet(name);
        set->append(values);
        for (double v : values)
            tallest = std::max(tallest, v);
        series->append(set);
    }
    // The chart keeps the data its tooltips read.
    auto shown = std::make_shared<BarChartData>(data);
    QObject::connect(
        series, &QBarSeries::hovered, series, [view, shown](bool over, int index, QBarSet* set) {
            if (over)
                QToolTip::showText(QCursor::pos(), barToolTip(*shown, set->label(), index), view);
            else
                QToolTip::hideText();
        });
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(data.labels);
    // Upright, a label has room for a whole surname where bars stand close.
    if (data.labels.size() > 3)
        x->setLabelsAngle(-90);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    const RoundAxis round = roundAxis(tallest);
    auto* y = new QValueAxis;
    y->setRange(0, round.top);
    y->setTickCount(round.ticks());
    // The decimals follow the step: a step of 0.5 or 0.1 gives one decimal, and a step of 100
    // gives none.
    const int decimals = std::max(0, int(-std::floor(std::log10(round.step) + 1e-9)));
    y->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(data.sets.size() > 1);
}

}  // namespace ui
