#pragma once

// Creates the data module and every window once, in the program's start-up order.
// Throws db::Error when the stored connection cannot be opened.
void createApplicationWindows();
// Deletes them all again (tests call this between cases).
void destroyApplicationWindows();
