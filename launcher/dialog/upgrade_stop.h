#pragma once
// How an upgrade that cannot go on tells the person why. Every step that
// stops an upgrade with a box goes through the dialog's stopUpgrade with
// one of these: what the upgrade must undo is undone and the install lock
// let go before the box shows, so that an installer started while the
// person reads it is not turned away.
#include "platform/dialogs/message_box.h"

#include <optional>
#include <string>

namespace launcher {

struct UpgradeStop {
    // The box's text (CP949); none when the person has been told already
    // (by the check of the game's values, which tells for itself).
    std::optional<std::string> text;
    unsigned flags = plat::MB_OK | plat::MB_ICONERROR;
    // A refusal sends the person to the download page after the box.
    bool downloadPage = false;
    // The box tells all there is: the one that calls the upgrade cancelled
    // does not follow it.
    bool toldInFull = false;
};

// A failed step told by the launcher's string `stringId`, error icon.
UpgradeStop upgradeStopWith(int stringId, bool downloadPage = false);

} // namespace launcher
