/*
 * Turns the runs an ActionTimer kept into its figure: the first refusal is reported once on
 * stderr, and report sorts the timed runs, prints their median to stdout and their spread to
 * stderr.
 */
#include "ActionTimer.h"

#include <algorithm>
#include <cstdio>

namespace {

// The value below which the share `q` of the sorted values lies, between neighbours.
double quantile(const std::vector<double>& sorted, double q)
{
    // Interpolates linearly between neighbours: with 100 times and q = 0.5, place is 49.5, so the
    // result lies halfway between sorted[49] and sorted[50]. With one time, above is clamped to 0.
    // The vector must not be empty, which report checks first.
    const double place = q * double(sorted.size() - 1);
    const size_t below = size_t(place);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (place - double(below));
}

}  // namespace

void ActionTimer::noteRefusal(const QString& message)
{
    // The first one says why; the count tells how often.
    if (refusals_++ == 0)
        std::fprintf(stderr, "# %s refused: %s\n", qPrintable(name_), qPrintable(message));
}

bool ActionTimer::report() const
{
    if (times_.empty()) {
        std::fprintf(stderr, "# %s: no run timed (%d runs, %d refused)\n", qPrintable(name_), runs_,
                     refusals_);
        return false;
    }
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    std::printf("action_ms_%s %.3f\n", qPrintable(name_), quantile(sorted, 0.5));
    std::fprintf(stderr,
                 "# %s: median of %zu runs after %d warm-up runs, %d refused; "
                 "fastest %.2f ms, quartiles %.2f and %.2f ms, slowest %.2f ms\n",
                 qPrintable(name_), sorted.size(), std::min(runs_, kWarmUps), refusals_,
                 sorted.front(), quantile(sorted, 0.25), quantile(sorted, 0.75), sorted.back());
    std::fflush(stdout);
    return true;
}
