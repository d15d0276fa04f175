#pragma once
// The real dialogs of the window layer. The programs call installDialogs()
// once the application object exists; from then on plat::messageBox shows a
// modal toolkit box that runs its own event loop until it is answered, as
// on the original desktop, so posted messages and timers keep arriving, and
// plat::openWebPage opens the page in the user's browser. With
// SUITE_AUTO_ANSWER set (a run without anyone at the screen) every box is
// answered at once and written to standard error, and pages are only
// written there too.
namespace plat {

// False (nothing changed) when there is no widget application object.
bool installDialogs();

} // namespace plat
