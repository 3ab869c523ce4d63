#pragma once

#include <string_view>

// The build-stamp guard: an older build leaves once a newer one has run on the database.
namespace app {

struct BuildStamp {
    int date = 0;  // YYYYMMDD
    int time = 0;  // seconds since midnight
};

// The stamp from the compiler's date text ("Feb  3 2024") and time text
// ("09:00:10"). Pure; reads each character at its fixed place.
BuildStamp parseBuildStamp(std::string_view dateText, std::string_view timeText);

// The compiler's texts of this build (__DATE__ and __TIME__).
std::string_view programDateText();
std::string_view programTimeText();

// The check, with this build's texts: sets the session's build stamp and the data
// module's decimal_separator from ver, writes a newer stamp into ver, and when the program
// is older than ver starts the sign-in window's forced exit, shows the message and ends the
// program.
// A ver table without rows gets one with this build's stamp and the separator ".".
// Does nothing without the data module's open connection or inside a transaction on it.
// Database errors are not caught.
void checkBuildStamp();
// The same with other texts in place of this build's (tests).
void checkBuildStamp(std::string_view dateText, std::string_view timeText);

}  // namespace app
