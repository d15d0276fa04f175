#pragma once
// The 2D client's command line: the program path in double quotes, a blank,
// then host, port, user ID and password separated by commas; the password
// is the rest of the line, commas included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw2d {

constexpr std::size_t launchLineMax = 511;
constexpr std::size_t launchHostMax = 127;
constexpr std::size_t launchUserIdMax = 13;
constexpr std::size_t launchPasswordMax = 13;

struct LaunchArguments {
    char host[launchHostMax + 1] = {};
    uint16_t port = 0;
    char userId[launchUserIdMax + 1] = {};
    // Kept only to be sent in MsgLoginRequest; never logged or shown.
    char password[launchPasswordMax + 1] = {};
};

// Splits a command line. False (out cleared) when the quoted program path,
// a comma, or the limits are missed: a line over 511 bytes, a host over 127,
// a user ID or password over 13 are refused, never cut.
bool splitLaunchLine(std::string_view line, LaunchArguments& out);

// The command line as the program was started: the quoted program path, a
// blank, then the other arguments joined by blanks.
std::string launchLineFromArgv(int argc, char** argv);

// Overwrites the arguments after the program path in the process's own
// argument memory, so that the password cannot be read from the process
// list once it was parsed.
void wipeProcessArguments(int argc, char** argv);

// Overwrites the password (a write the compiler keeps): the login clears it
// once the request that carries it has gone out.
void forgetLaunchPassword(LaunchArguments& arguments);

// Reads the shell's command line into the shell's LaunchArguments, then
// wipes the process arguments. 1, or 0 after the box "에러" /
// "실행 인자가 부족합니다.".
int parseLaunchArguments();

} // namespace fw2d
