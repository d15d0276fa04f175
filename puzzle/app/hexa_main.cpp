// hexa: the column puzzle client. Started with the quoted program path and
// "host,port,user ID,password" as its command line, in its own folder.
#include "framework2d/shell/app.h"
#include "puzzle/client/puzzle_profile.h"

int main(int argc, char** argv) { return fw2d::clientMain(argc, argv, puzzle::hexaProfile()); }
