// gostop: the Go-Stop client. Started with the quoted program path and
// "host,port,user ID,password" as its command line, in its own folder.
#include "framework2d/shell/app.h"
#include "gostop/client/gostop_profile.h"

int main(int argc, char** argv) { return fw2d::clientMain(argc, argv, gostop::goStopProfile()); }
