#pragma once
// A program's session bus where none can be found. The toolkit's
// accessibility bridge connects the session bus when the first window is
// shown. Where the environment names no bus, the D-Bus library looks for
// one: the bus socket in the runtime folder, then a child process forked to
// run dbus-launch, found on the PATH. Where neither is there, the child only
// fails to start it, after a fork of the whole program; the address of a bus
// that cannot exist ends the search at once, with the same outcome (no
// session bus). Nothing changes where a bus can be found.
#include <string>

namespace plat {

// The address set where no session bus can be found: a socket under a path
// that is no folder.
inline const std::string unreachableSessionBus = "unix:path=/dev/null/no-session-bus";

// Where the library runs dbus-launch from before it tries the PATH.
inline const std::string builtInSessionBusLauncher = "/usr/bin/dbus-launch";

// Sets DBUS_SESSION_BUS_ADDRESS to unreachableSessionBus when it is unset or
// empty, $XDG_RUNTIME_DIR/bus does not exist, and neither `launcher` nor a
// dbus-launch on the PATH is there to run; true when it did. Called before
// the toolkit's application object.
bool markUnreachableSessionBus(const std::string& launcher = builtInSessionBusLauncher);

} // namespace plat
