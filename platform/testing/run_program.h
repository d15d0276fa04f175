#pragma once
// Runs a built program of the suite to its end, for integration tests: the
// argument vector, an optional working folder, at most a minute. Its exit
// code, or -1000 when it could not start and -1001 when it had to be killed.
#include "platform/process/process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace plat::test {

inline int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder = {})
{
    ProcessStart start;
    start.argv.push_back(program.string());
    start.argv.insert(start.argv.end(), args.begin(), args.end());
    start.workingFolder = folder.string();
    Process process;
    if (!process.start(start))
        return -1000;
    if (!process.waitForExit(60000)) {
        process.kill();
        return -1001;
    }
    uint32_t code = 0;
    process.exitCode(code);
    return static_cast<int>(code);
}

} // namespace plat::test
