#include "framework2d/capture/capture_screen.h"

#include "framework2d/capture/capture_file.h"
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/image.h"
#include "framework2d/net/net_settings.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/files/ini_text.h"
#include "platform/window/save_dialog.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace fw2d {
namespace {

// The whole file or nothing: a partly written capture is removed.
bool writeCaptureFile(const std::string& path, const uint8_t* header, const uint8_t* picture, size_t pictureBytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(header, 1, CaptureLayout::headerSize, f) == CaptureLayout::headerSize &&
              std::fwrite(picture, 1, pictureBytes, f) == pictureBytes;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

// The dialog runs its own message loop, which delivers the tick timer too:
// the ticks wait for the answer, as they do under a modal box inside a tick,
// so that nothing (the timed quit, a lost connection's page) ends the
// program under the dialog.
std::optional<std::string> askForTheFile(const plat::SaveDialogRequest& request)
{
    ShellState& s = shell();
    const int ticks = s.tickEnabled;
    s.tickEnabled = 0;
    std::optional<std::string> path = plat::saveFileDialog(request);
    if (!s.destroyed)
        s.tickEnabled = ticks;
    return path;
}

struct BusyGuard {
    CaptureState& state;
    ~BusyGuard() { state.busy = 0; }
};

} // namespace

CaptureState& captureState()
{
    static CaptureState state;
    return state;
}

std::optional<uint8_t> parseCaptureKey(const std::string& iniText)
{
    std::optional<std::string_view> value = plat::iniValue(iniText, captureSettingsSection, captureKeySetting);
    if (!value || value->empty())
        return std::nullopt;
    std::string_view v = *value;
    int base = 10;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
        base = 16;
    }
    unsigned number = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), number, base);
    if (error != std::errc() || end != v.data() + v.size() || number > 0xFF)
        return std::nullopt;
    return static_cast<uint8_t>(number);
}

std::optional<uint8_t> loadCaptureKey()
{
    std::optional<std::string> text = plat::readTextFile(kNetSettingsFile);
    if (!text)
        return std::nullopt;
    return parseCaptureKey(*text);
}

std::string captureTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[CaptureLayout::timeSize + 16];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

void captureScreen(WorkPool* pool, const uint16_t* screen, int32_t width, int32_t height, const char* userId,
                   const char* boardPath)
{
    CaptureState& state = captureState();
    if (state.busy)
        return;
    state.busy = 1;
    BusyGuard guard{state};
    if (!pool || !boardPath || !screen)
        return;

    poolReset(*pool);
    BoardImage board;
    std::optional<uint8_t> key = loadCaptureKey();
    // The picture is read with the board's size, so a board of another size
    // would read past it (or leave part of it out): that is bad data too.
    if (!imageLoad(board, boardPath, 0, pool) || !key || board.width != width || board.height != height) {
        failBox("에러", "데이터가 잘못 돼서 화면 캡쳐를 할 수 없습니다.");
        return;
    }

    // The rest of the pool is the output area; nothing is written past it.
    uint32_t room = pool->size - pool->used;
    uint8_t* out = static_cast<uint8_t*>(poolAlloc(*pool, room & ~3u));
    size_t bytes = out ? captureEncode(screen, board.pixels, board.width, board.height, out, room & ~3u) : 0;
    if (!bytes) {
        failBox("에러", "화면이 너무 복잡해서 캡쳐를 할 수 없습니다.");
        return;
    }

    std::string timeText = captureTimeText();
    plat::SaveDialogRequest request;
    request.owner = shell().mainWindow;
    request.title = plat::cp949("화면 캡쳐 파일 저장하기");
    request.filterName = "Capture Files(*.zcf)";
    request.pattern = "*.zcf";
    request.defaultExtension = captureFileExtension;
    request.maxPathBytes = 511;
    std::optional<std::string> path = askForTheFile(request);
    if (!path)
        return;

    uint8_t header[CaptureLayout::headerSize];
    captureWriteHeader(header, userId ? userId : "", boardPath, timeText.c_str(), *key);
    writeCaptureFile(*path, header, out, bytes);
}

} // namespace fw2d
