#include "framework2d/shell/launch_arguments.h"

#include "framework2d/shell/shell_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <cstring>

namespace fw2d {
namespace {

// atoi's reading of the field (leading blanks, an optional sign, digits),
// but a value that is no port number gives 0 as non-digits do.
uint16_t portFromField(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    uint32_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + uint32_t(field[i] - '0');
        if (value > 65535)
            return 0;
    }
    return negative ? 0 : static_cast<uint16_t>(value);
}

void copyField(char* dst, std::string_view src)
{
    std::memcpy(dst, src.data(), src.size());
    dst[src.size()] = '\0';
}

// Cleared with a write the compiler may not drop: the buffers held a password.
void secureClear(void* p, std::size_t n)
{
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n--)
        *v++ = 0;
}

} // namespace

void forgetLaunchPassword(LaunchArguments& arguments) { secureClear(arguments.password, sizeof arguments.password); }

bool splitLaunchLine(std::string_view line, LaunchArguments& out)
{
    secureClear(&out, sizeof out);
    if (line.size() > launchLineMax)
        return false;
    // The end of the quoted program path: the first quote followed by a blank.
    std::size_t quote = std::string_view::npos;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '"' && line[i + 1] == ' ') {
            quote = i;
            break;
        }
    }
    if (quote == std::string_view::npos)
        return false;
    std::string_view rest = line.substr(quote + 2);

    std::size_t c1 = rest.find(',');
    if (c1 == std::string_view::npos)
        return false;
    std::size_t c2 = rest.find(',', c1 + 1);
    if (c2 == std::string_view::npos)
        return false;
    std::size_t c3 = rest.find(',', c2 + 1);
    if (c3 == std::string_view::npos)
        return false;

    std::string_view host = rest.substr(0, c1);
    std::string_view port = rest.substr(c1 + 1, c2 - c1 - 1);
    std::string_view userId = rest.substr(c2 + 1, c3 - c2 - 1);
    std::string_view password = rest.substr(c3 + 1);
    if (host.size() > launchHostMax || userId.size() > launchUserIdMax || password.size() > launchPasswordMax)
        return false;

    copyField(out.host, host);
    out.port = portFromField(port);
    copyField(out.userId, userId);
    copyField(out.password, password);
    return true;
}

std::string launchLineFromArgv(int argc, char** argv)
{
    std::string line = "\"";
    if (argc > 0 && argv && argv[0])
        line += argv[0];
    line += '"';
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        line += argv[i] ? argv[i] : "";
    }
    return line;
}

void wipeProcessArguments(int argc, char** argv)
{
    if (!argv)
        return;
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            secureClear(argv[i], std::strlen(argv[i]));
}

int parseLaunchArguments()
{
    ShellState& s = shell();
    bool ok = splitLaunchLine(s.commandLine, s.launch);
    // The copy of the line is no longer needed and holds the password.
    secureClear(s.commandLine.data(), s.commandLine.size());
    s.commandLine.clear();
    if (!ok) {
        plat::messageBox(0, plat::cp949("실행 인자가 부족합니다."), plat::cp949("에러"), plat::MB_OK);
        return 0;
    }
    return 1;
}

} // namespace fw2d
