#pragma once
// Pictures of the installer's message boxes for runs without anyone at the
// screen. Such a run answers every box at once (SUITE_AUTO_ANSWER), so
// nothing shows that the installation worked; with SUITE_SCREENSHOT_DIR set
// the installer keeps a picture of each box it answered, drawn as a person
// would have seen it: "setup-complete.png" for the completion box (or the
// restart question), "setup-failed.png" for the failure box and
// "setup-box-<n>.png" for the n-th box of any other kind.
#include "platform/dialogs/message_box.h"

#include <QImage>
#include <string>

namespace setup {

// Wraps the message box handler of a headless run (call it after the
// platform's dialogs are installed); nothing in a run at a display or
// without a picture folder.
void keepBoxPictures();

// The box as it is shown, its caption in a bar above it.
QImage boxPicture(const plat::MessageBoxRequest& box);
// The file name of the n-th box answered (n from 1).
std::string boxPictureName(const plat::MessageBoxRequest& box, int n);

} // namespace setup
