// The billiards client's receive path over arbitrary bytes: the stream
// arrives in pieces whose sizes the input chooses, is reassembled into
// blocks, and every block goes through the dispatcher to its handler, with
// the recording view behind it; a handler that disconnects ends the read.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/frame/block_assembler.h"
#include "billiards/handlers/game_handlers.h"
#include "platform/dialogs/message_box.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The handlers' boxes and pages are widgets: the run is headless whoever
// starts it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static plat::MessageBoxRecorder quietBoxes;
    quietBoxes.clear();
    billiards::RecordingFrame frame;
    billiards::RecordingView view(frame);
    frame.view = &view;
    view.fields().m_userRecord.userId = "me";
    billiards::GameHandlers handlers(view, frame);
    handlers.epochSeconds = [] { return int64_t{0}; };
    billiards::BlockAssembler received(4096);

    size_t at = 0;
    while (at < size && frame.connected) {
        // The first byte of each piece says how long it is.
        size_t piece = static_cast<size_t>(data[at++]) * 8 + 1;
        if (piece > size - at)
            piece = size - at;
        if (!received.append(data + at, piece)) {
            frame.frameDisconnect();
            break;
        }
        at += piece;
        billiards::GameBlock block;
        while (frame.connected && received.next(block))
            handlers.frameDispatchMessage(block);
    }
    return 0;
}
