// The billiards client's launch line over arbitrary words: the input split
// at NUL bytes into argv[1..].
#include "billiards/frame/launch_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Starting with one empty word keeps back() valid from the first byte, and empty input still
    // passes one empty word.
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; ++i) {
        // Bytes a, NUL, NUL, b give "a", "" and "b", so empty words reach the parser too.
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    billiards::LaunchLine l = billiards::parseLaunchLine(words);
    // Whatever the words, the parsed fields must keep these bounds; abort() turns a breach into a
    // crash the fuzzer reports.
    if (l.launchForm.size() > billiards::kLaunchWordMax || l.userId.size() > billiards::kLaunchWordMax ||
        l.gameArgument.size() > billiards::kLaunchWordMax || l.serverHost.size() > billiards::kLaunchWordMax ||
        l.serverPort < 0 || l.serverPort > 65535 || l.readPipe < 0 || l.writePipe < 0)
        std::abort();
    return 0;
}
