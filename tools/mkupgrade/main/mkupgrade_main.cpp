// mkupgrade: makes an upgrade set for the fake portal and download server.
//   mkupgrade --set FOLDER --version N [--keys FOLDER] [--manifest NAME]
//             [z:]NAME=SOURCE ...
// "z:" compresses the file. With --keys the set is signed with the key
// folder's key (made when missing) and the public key is printed.
#include "tools/mkupgrade/upgrade_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    tools::UpgradeSetSpec spec;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool more = i + 1 < argc;
        if (arg == "--set" && more) {
            spec.setFolder = argv[++i];
        } else if (arg == "--keys" && more) {
            spec.keyFolder = argv[++i];
        } else if (arg == "--manifest" && more) {
            spec.manifestName = argv[++i];
        } else if (arg == "--version" && more) {
            spec.version = static_cast<uint16_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg.find('=') != std::string::npos && arg.rfind("--", 0) != 0) {
            tools::UpgradeSetEntry entry;
            if (arg.rfind("z:", 0) == 0) {
                entry.compressed = true;
                arg = arg.substr(2);
            }
            size_t eq = arg.find('=');
            entry.name = arg.substr(0, eq);
            entry.source = arg.substr(eq + 1);
            spec.entries.push_back(entry);
        } else {
            std::fprintf(stderr, "usage: mkupgrade --set FOLDER --version N [--keys FOLDER] [--manifest NAME] "
                                 "[z:]NAME=SOURCE ...\n");
            return 2;
        }
    }
    if (spec.setFolder.empty() || spec.version == 0) {
        std::fprintf(stderr, "mkupgrade: --set and --version are needed\n");
        return 2;
    }
    std::string publicKey, error;
    if (!tools::makeUpgradeSet(spec, publicKey, error)) {
        std::fprintf(stderr, "mkupgrade: %s\n", error.c_str());
        return 1;
    }
    if (!publicKey.empty())
        std::printf("public key %s\n", publicKey.c_str());
    return 0;
}
