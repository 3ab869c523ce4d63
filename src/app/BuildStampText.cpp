#include "BuildStamp.h"

// Alone in its file: it is compiled afresh on every build, never taken from a cache.
namespace app {

std::string_view programDateText()
{
    return __DATE__;
}

std::string_view programTimeText()
{
    return __TIME__;
}

}  // namespace app
