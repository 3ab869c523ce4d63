#pragma once

// Creates the data module and every window once, in the program's start-up order: Form1,
// whose FormCreate makes DataModule6 and shows the sign-in window Form23, then the rest.
// The session starts with nobody signed in.
// Throws db::Error when the stored connection cannot be opened (Form1 then exists, the data
// module does not; destroyApplicationWindows cleans up).
void createApplicationWindows();
// Deletes them all again, in the reverse order (tests call this between cases).
void destroyApplicationWindows();
