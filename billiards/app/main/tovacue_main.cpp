// Tovacue: the billiards client, started by the launcher in its folder with
// the launch line "INET user-id game-argument read-handle write-handle
// paid-flag host port" and two pipes.
#include "billiards/app/tovacue_app.h"
#include "platform/process/session_bus.h"
#include "platform/process/start_heap.h"

#include <cstddef>

int main(int argc, char** argv)
{
    // The start's pictures, textures and sound blocks (tens of megabytes,
    // the GL driver's included) fault in 2 MB at a time.
    plat::reserveStartHeap(std::size_t(64) << 20, std::size_t(32) << 20);
    // Before the toolkit: its first window's show connects the session bus.
    plat::markUnreachableSessionBus();
    billiards::CMorvellApp::requestXcbPlatform();
    billiards::CMorvellApp app;
    if (!app.InitInstance(argc, argv))
        return app.exitCode;
    return app.Run();
}
