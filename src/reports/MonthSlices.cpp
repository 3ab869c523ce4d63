/*
 * Splits a date range into calendar-month slices, and reports whether a range reaches at least one
 * month past its start.
 */
#include "MonthSlices.h"

#include <algorithm>

bool worthSlicing(const QDate& from, const QDate& to)
{
    return to >= from.addMonths(1);
}

std::vector<Slice> monthSlices(const QDate& from, const QDate& to)
{
    std::vector<Slice> slices;
    // For example, 15 Jan to 10 Mar gives 15–31 Jan, all of February, and 1–10 Mar. When from is
    // after to, the result is empty.
    for (QDate start = from; start <= to;) {
        const QDate monthEnd(start.year(), start.month(), start.daysInMonth());
        slices.push_back({start, std::min(monthEnd, to)});
        start = monthEnd.addDays(1);
    }
    return slices;
}
