#pragma once

#include <QDate>
#include <vector>

// A long period is summed a calendar month at a time, so that the user sees it advance and
// can stop it; a period of a month or less is one statement as before.
struct Slice {
    QDate from;
    QDate to;
};
bool worthSlicing(const QDate& from, const QDate& to);
std::vector<Slice> monthSlices(const QDate& from, const QDate& to);
