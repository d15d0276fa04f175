#pragma once
// What the launcher and the installer tell a person who finds the install
// lock held past their wait, where both name the same holder: a launcher's
// upgrade (held while it writes into a game folder), or a launcher starting
// a game (held until the game has started). The texts are CP949.
#include <string>

namespace plat {

std::string upgradeRunningText();
std::string gameStartingText();

} // namespace plat
