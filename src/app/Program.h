#pragma once

#include <QStringList>

// The program's run and its end.
namespace app {

// The start-up on the application object that main made: the style,
// the data module and every window, the message loop. Returns the exit code: non-zero when
// the start-up failed (the failure has been shown), otherwise the code of the program's end.
int runProgram();

// Ends the program, as the sign-in window's close, a failed sign-in or the build-stamp
// guard do: every window is hidden (a modal run or message box that is open returns) and
// the message loop, when one runs, leaves. Never ends the process itself, so tests, whose
// event loop does not run, look at programEnded() instead.
void endProgram(int exitCode = 0);
bool programEnded();
int programExitCode();
// The client's own parameters, without the program's name: main sets them, a test leaves
// them empty (a test program's arguments are not the client's). The start-up connection and
// the sign-in read them.
void setCommandLine(const QStringList& parameters);
const QStringList& commandLine();

// A fresh application starts un-ended (createApplicationWindows calls this).
void resetProgramEnd();

}  // namespace app
