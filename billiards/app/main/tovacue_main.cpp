// Tovacue: the billiards client, started by the launcher in its folder with
// the launch line "INET user-id game-argument read-handle write-handle
// paid-flag host port" and two pipes.
#include "billiards/app/tovacue_app.h"

int main(int argc, char** argv)
{
    billiards::CMorvellApp::requestXcbPlatform();
    billiards::CMorvellApp app;
    if (!app.InitInstance(argc, argv))
        return app.exitCode;
    return app.Run();
}
