#pragma once

#include <QString>

// Who is signed in, and the running build. Below every window, so any window asks it
// without reaching the sign-in or the menu window.
namespace app {

// What a login may do.
enum class Rights {
    Full,
    Clerk,     // no catalogues or reports, no adding or deleting in the journal
    ReadOnly,  // the clerk's, and the journal stays on the day and shift it opens with
};

// By exact, case-sensitive login: the clerks and the economist are named, the rest is full.
Rights rightsOf(const QString& login);

class Session {
public:
    QString login;     // the login of the connection
    int userId = 0;    // its row in adm_user.users; 0 without a row
    int personId = 0;  // that row's person; 0 without a row
    // Before a sign-in the windows are as laid out, everything on.
    Rights rights = Rights::Full;
    // The running program's build stamp, once the build-stamp check has run.
    int buildDate = 0;  // YYYYMMDD
    int buildTime = 0;  // seconds since midnight

    bool mayUseCatalogues() const { return rights == Rights::Full; }
    bool mayEditJournal() const { return rights == Rights::Full; }
    bool mayBrowseJournal() const { return rights != Rights::ReadOnly; }
};

// The one session of the program.
Session& session();
// A fresh application starts with nobody signed in (createApplicationWindows calls this).
void resetSession();

// Fills the session for the login as the sign-in does: its user row read through the data
// module's `user` on the connection open now, its rights. Database errors are not caught,
// and the session is then left as it was.
void startSession(const QString& login);

}  // namespace app
