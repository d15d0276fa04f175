#pragma once
// What the fake game takes from its command line and its behaviour file.
//
// The command line is the launcher's game line after the program:
//   PIPE  id argument readFd writeFd paid
//   INET  id argument readFd writeFd paid host port
// Both descriptors must be above 2 (the standard three are never the
// launcher's pipes).
//
// The behaviour file ("fake-game.txt" in the program's folder) holds one
// word a line, with a number where it takes one ('#' starts a comment):
//   silent          never write the handshake
//   exit            end at once, before the handshake
//   echo            write every relayed byte back (PIPE form)
//   leave MS        MS after the handshake, write the leave block (byte 16)
//   deaf            never read the relayed bytes
//   exit-after MS   end MS after the start
//   look NAME       record at the start what the file NAME (relative to the
//                   program's folder) holds: "found NAME BYTES" (several)
// Nothing (or no file) is the ordinary game: handshake, read what comes,
// stay until the launcher closes it.
#include <string>
#include <string_view>
#include <vector>

namespace peer {

struct GameLaunch {
    std::string form;  // "PIPE" or "INET"
    std::string userId;
    std::string argument;
    int readFd = -1;
    int writeFd = -1;
    int paidFlag = 0;
    std::string host;  // INET
    int port = 0;      // INET
};

// False with the reason for a line the launcher would never write.
bool parseGameLaunch(int argc, const char* const* argv, GameLaunch& out, std::string& error);

struct GameBehaviour {
    bool handshake = true;
    bool exitAtOnce = false;
    bool echo = false;
    int leaveAfterMs = -1;
    bool neverRead = false;
    int exitAfterMs = -1;
    std::vector<std::string> looks;
};

bool parseGameBehaviour(std::string_view text, GameBehaviour& out, std::string& error);

inline constexpr const char* kGameBehaviourFile = "fake-game.txt";
inline constexpr const char* kGameRecordFile = "fake-game.log";

} // namespace peer
