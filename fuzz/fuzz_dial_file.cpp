// The dial-up file as the launcher reads it: arbitrary bytes as
// "Zepdial.ini", then its speed and access number, the server entries for
// a host and the dial scripts of the first entries.
#include "launcher/dialup/dial_config.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string& folder()
{
    static std::string f;
    return f;
}

const std::filesystem::path& dialFile()
{
    static std::filesystem::path file = [] {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/fuzz-dial-XXXXXX" : "/tmp/fuzz-dial-XXXXXX";
        folder() = ::mkdtemp(pattern.data());
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return std::filesystem::path(folder()) / launcher::kDialFile;
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(dialFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    launcher::DialConfig config = launcher::readDialSettings(dialFile(), "0149000");
    std::optional<int> number = launcher::findScriptNumber(dialFile(), "127.0.0.1", "dial.example");
    size_t calls = config.accessNumber.size();
    for (int n : {1, 2, 3, number.value_or(0)})
        calls += launcher::readDialScript(dialFile(), n).calls.size();
    return calls > 1000000 ? 1 : 0;
}
