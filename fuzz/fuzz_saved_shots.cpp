// Loading saved shots from arbitrary files: the first byte chooses the
// client's game type, the rest is the file. Whatever the file holds, the
// list keeps at most 999 records, each of the client's game type and within
// the checks, and saving that list and loading it again gives it back.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/replay/replay_panel.h"
#include "billiards/replay/shot_save_file.h"
#include "platform/dialogs/message_box.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace billiards;
    // The score panel's fonts need the toolkit, without a display.
    static const bool headless = ::setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    (void)headless;
    static plat::MessageBoxRecorder quietBoxes;
    static const std::string file = "/tmp/fuzz-saved-shots-" + std::to_string(::getpid()) + ".sav";
    quietBoxes.clear();
    if (size == 0)
        return 0;
    const int32_t gameType = data[0] % 6;
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, out);
        std::fclose(out);
    } else {
        return 0;
    }

    // One view for the whole run (its score panel's fonts are costly to
    // make); loading reads nothing of it but the game type.
    static RecordingFrame frame;
    static RecordingView view(frame);
    static CShotRecorder recorder;
    static ReplayPanel panel(view, recorder, [](const std::string&) {});
    view.fields().m_gameType = gameType;
    panel.loadShotsFrom(file);
    std::remove(file.c_str());

    if (recorder.shotRecorderCount() > kMaxSavedShots)
        std::abort();
    std::vector<ShotRecord> records;
    ShotRecord r;
    while (recorder.shotRecorderRead(r)) {
        if (checkLoadedShot(r, gameType) != ShotCheck::Ok)
            std::abort();
        records.push_back(r);
    }
    const ShotLoad again = readShotSaveData(textModeLoad(textModeStore(shotSaveData(records))), gameType);
    if (again.refused || again.records.size() != records.size())
        std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
        // Reals compare by their bits: a saved -0.0 comes back as -0.0.
        if (encodeShotRecord(again.records[i]) != encodeShotRecord(records[i]))
            std::abort();
    }
    // The records play: restoring and striking stay on finite values.
    recorder.shotRecorderSetCursor(0);
    panel.replayPlayStep();
    return 0;
}
