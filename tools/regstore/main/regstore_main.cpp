// regstore: reads and writes the current user's registry store of the suite.
#include "tools/regstore/regstore_command.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return tools::runRegstore(args, plat::RegistryStore::currentUser(), std::cout, std::cerr);
}
