// mkpackage: writes a package folder's install list, setup file and version
// sidecars (see tools/mkpackage/package_writer.h).
#include "tools/mkpackage/package_writer.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = tools::parsePackageArguments(args, std::cerr);
    if (!options)
        return 2;
    return tools::makePackage(*options, plat::RegistryStore::currentUser(), std::cout, std::cerr) ? 0 : 1;
}
