#pragma once
// The folder where a program of this user keeps what lives only while it
// runs: locks, local sockets, message sockets.
#include <string>

namespace plat {

// $XDG_RUNTIME_DIR, or, when it is not set, a private folder of this user
// under /tmp that is used only when it really is ours (a directory, owned by
// us, not a link). Empty when neither can be had.
std::string runtimeFolder();

} // namespace plat
