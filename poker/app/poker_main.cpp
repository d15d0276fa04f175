// poker: the poker client. Started with the quoted program path and
// "host,port,user ID,password" as its command line, in its own folder.
#include "framework2d/shell/app.h"
#include "poker/client/poker_profile.h"

int main(int argc, char** argv) { return fw2d::clientMain(argc, argv, poker::pokerProfile()); }
