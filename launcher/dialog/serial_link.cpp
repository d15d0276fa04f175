// The serial link of a dial-up connection: what the launcher sends goes
// SerialEscape-coded through the dialer module; what the module receives
// and its status texts come back through two plain C callbacks, possibly
// on the module's own threads. The callbacks only copy and queue; the
// dialog's thread decodes and routes, so the reassembly and the dispatch
// run as they do for the socket.
#include "launcher/dialog/launcher_dialog.h"

#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QLabel>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace launcher {
namespace {

// What the callbacks hand over to the dialog that loaded the module.
struct SerialLink {
    std::mutex mutex;
    CLauncherDlg* dialog = nullptr;
    uint32_t handle = 0;  // the dialog's handle as the module knows it
    plat::HWND hwnd = 0;
    std::vector<uint8_t> received;
    std::string status;
    bool statusPosted = false;
};

SerialLink& link()
{
    static SerialLink l;
    return l;
}

constexpr size_t kStatusMax = 255;

extern "C" int serialDataCallback(const uint8_t* bytes, int count)
{
    SerialLink& l = link();
    std::lock_guard lock(l.mutex);
    if (!l.dialog || l.dialog->serialLinkUp.load() != 1)
        return 0;
    if (bytes && count > 0) {
        bool first = l.received.empty();
        l.received.insert(l.received.end(), bytes, bytes + count);
        if (first)
            plat::postMessage(l.hwnd, WM_SERIAL_DATA, 0, 0);
    }
    return 1;
}

extern "C" void serialStatusCallback(const char* text, int length)
{
    if (!text || length < 1)
        return;
    SerialLink& l = link();
    std::lock_guard lock(l.mutex);
    if (!l.dialog)
        return;
    // At most 255 bytes, never half a character.
    size_t n = plat::cp949FitLength(text, static_cast<size_t>(length), kStatusMax);
    l.status.assign(text, n);
    if (!l.statusPosted) {
        l.statusPosted = true;
        plat::postMessage(l.hwnd, WM_SERIAL_STATUS, 0, 0);
    }
}

extern "C" void dialerPost(uint32_t dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    SerialLink& l = link();
    std::lock_guard lock(l.mutex);
    if (l.dialog && dialog == l.handle)
        plat::postMessage(l.hwnd, message, wParam, lParam);
}

} // namespace

void CLauncherDlg::attachSerialLink()
{
    SerialLink& l = link();
    std::lock_guard lock(l.mutex);
    l.dialog = this;
    l.handle = crossProcessHandle() != 0 ? crossProcessHandle() : hwnd_;
    l.hwnd = hwnd_;
    l.received.clear();
    l.status.clear();
    l.statusPosted = false;
}

void CLauncherDlg::detachSerialLink()
{
    SerialLink& l = link();
    std::lock_guard lock(l.mutex);
    if (l.dialog != this)
        return;
    l.dialog = nullptr;
    l.handle = 0;
    l.received.clear();
}

void CLauncherDlg::dialerInit()
{
    attachSerialLink();
    dialer.calls().moduleInit(link().handle, &serialDataCallback, &serialStatusCallback, context.launcherFolder.c_str(),
                              &dialerPost);
}

void CLauncherDlg::serialSend(const void* bytes, size_t n)
{
    // Down, the bytes are dropped.
    if (serialLinkUp.load() != 1 || !dialer.loaded())
        return;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // In pieces whose coded form fits the send area.
    for (size_t at = 0; at < n; at += kSerialEncodePiece) {
        size_t piece = std::min(kSerialEncodePiece, n - at);
        size_t coded = serialEncode(p + at, piece, serialBuffer);
        dialer.calls().serialSend(serialBuffer, static_cast<uint16_t>(coded));
    }
}

void CLauncherDlg::onSerialData()
{
    std::vector<uint8_t> bytes;
    {
        SerialLink& l = link();
        std::lock_guard lock(l.mutex);
        if (l.dialog != this)
            return;
        bytes.swap(l.received);
    }
    // Down, the line's bytes are dropped.
    if (bytes.empty() || serialLinkUp.load() != 1)
        return;
    serialReceive(bytes.data(), bytes.size());
}

void CLauncherDlg::serialReceive(const uint8_t* bytes, size_t n)
{
    serialReceived_.append(bytes, n);
    // A modal box of a handler delivers messages too: bytes that come
    // meanwhile wait for the routing that runs, so that no handler runs
    // inside another; only the registration dialog, which waits for its
    // answer, takes them, after what that routing still held.
    if (serialDelivering_ && subDialogOpen != 1)
        return;
    const bool outer = !serialDelivering_;
    serialDelivering_ = true;
    // Each piece leaves the queue before it is decoded and routed, so the
    // decoder too sees the line's bytes in their order.
    uint8_t coded[kSerialDecodePiece];
    uint8_t decoded[kSerialDecodePiece];
    while (!ended()) {
        size_t piece = serialReceived_.take(coded, sizeof coded);
        if (piece == 0)
            break;
        size_t count = serialDecoder.decode(coded, piece, decoded);
        if (count > 0)
            receiveRoute(decoded, count);
    }
    if (outer)
        serialDelivering_ = false;
}

void CLauncherDlg::onSerialStatus()
{
    std::string text;
    {
        SerialLink& l = link();
        std::lock_guard lock(l.mutex);
        text = l.status;
        l.statusPosted = false;
    }
    // Straight into the status line: the closing text does not cover it.
    status_->setText(plat::fromCp949(text));
}

} // namespace launcher
