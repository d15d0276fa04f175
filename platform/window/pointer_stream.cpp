#include "platform/window/pointer_stream.h"

#include "platform/window/hand_motion.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>

namespace plat::detail {
namespace {

// The input extension's wire format, version 2 (only what is used here).
constexpr uint8_t kGenericEvent = 35;
constexpr uint16_t kXiMotion = 6;
constexpr uint16_t kXiRawMotion = 17;
constexpr uint8_t kXiWarpPointer = 41;
constexpr uint8_t kXiGetClientPointer = 45;
constexpr uint8_t kXiSelectEvents = 46;
constexpr uint8_t kXiQueryVersion = 47;
constexpr uint16_t kXiAllMasterDevices = 1;
// Byte offsets in the event as the connection hands it over: the wire's,
// with the four bytes of the full sequence number put in at byte 32.
constexpr std::size_t kEvtypeAt = 8, kDeviceAt = 10, kTimeAt = 12, kFullSequenceAt = 32, kRootXAt = 32 + 4,
                      kRootYAt = 36 + 4;

template <typename T>
T readAt(const void* event, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(event) + offset, sizeof v);
    return v;
}

// The program's own warps on the toolkit's connection.
struct OwnWarps {
    xcb_connection_t* connection = nullptr;
    uint8_t extension = 0;
    WarpRequests requests;
};

OwnWarps& ownWarps()
{
    static OwnWarps warps;
    return warps;
}

// A motion of master pointer `device` to (x, y), the event numbered `sequence`.
void notePointer(uint16_t device, uint32_t time, Fixed x, Fixed y, uint32_t sequence)
{
    HandMotion& hand = handMotion();
    if (hand.pointer && device != hand.pointer)
        return;  // another person's pointer: neither a move nor a warp's landing
    // The toolkit takes its moves from these same events: from now on
    // each of its moves has a mark to be found.
    hand.watching = true;
    bool ownWarp = false;
    if (rawMotionOf(hand, time))
        ownWarps().requests.settle(sequence);
    else
        ownWarp = ownWarps().requests.landing(sequence);
    notePointerMotion(hand, device, time, x, y, ownWarp);
}

class PointerStreamFilter final : public QAbstractNativeEventFilter {
public:
    // `coreMoves`: the toolkit takes its moves from the core protocol's
    // motion events, not from the extension's.
    PointerStreamFilter(uint8_t extension, bool coreMoves) : extension_(extension), coreMoves_(coreMoves) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = e->response_type & 0x7f;
        if (kind == XCB_MOTION_NOTIFY && coreMoves_) {
            // Whole pixels only; the core protocol does not say which
            // master pointer moved: taken for the program's own.
            const auto* m = static_cast<const xcb_motion_notify_event_t*>(message);
            notePointer(handMotion().pointer, m->time, Fixed(m->root_x) * kFixedOne, Fixed(m->root_y) * kFixedOne,
                        e->full_sequence);
            return false;
        }
        if (kind != kGenericEvent || readAt<uint8_t>(e, 1) != extension_)
            return false;
        const auto evtype = readAt<uint16_t>(e, kEvtypeAt);
        const auto device = readAt<uint16_t>(e, kDeviceAt);
        const auto time = readAt<uint32_t>(e, kTimeAt);
        if (evtype == kXiRawMotion) {
            // Selected for the master devices: the raw motion names the
            // master pointer it moves.
            noteRawMotion(handMotion(), device, time);
        } else if (evtype == kXiMotion && !coreMoves_) {
            // The toolkit may hear of a motion from the device that caused
            // it too; the master pointer's motion is the pointer's.
            notePointer(device, time, readAt<int32_t>(e, kRootXAt), readAt<int32_t>(e, kRootYAt),
                        readAt<uint32_t>(e, kFullSequenceAt));
        }
        return false;  // the toolkit goes on with every event
    }

private:
    uint8_t extension_;
    bool coreMoves_;
};

// Sends a request of the extension as it stands on the wire; the sequence
// number it got. The library writes its own header entries in the two
// places before the request's.
unsigned int sendRaw(xcb_connection_t* c, void* request, std::size_t size, bool hasReply)
{
    iovec parts[3] = {{nullptr, 0}, {nullptr, 0}, {request, size}};
    const xcb_protocol_request_t info{1, nullptr, 0, static_cast<uint8_t>(hasReply ? 0 : 1)};
    const int flags = XCB_REQUEST_RAW | (hasReply ? 0 : XCB_REQUEST_CHECKED);
    return xcb_send_request(c, flags, parts + 2, &info);
}

// The reply to a request sent raw (malloc'd), or null on an error.
void* replyTo(xcb_connection_t* c, unsigned int sequence)
{
    xcb_generic_error_t* error = nullptr;
    void* reply = sequence ? xcb_wait_for_reply(c, sequence, &error) : nullptr;
    std::free(error);
    if (error) {
        std::free(reply);
        return nullptr;
    }
    return reply;
}

// Announces the extension's version 2.2 for the connection (a toolkit that
// reads the pointer without the extension has not): raw motions reach the
// program while it grabs the pointer only from this version on.
bool announceVersion(xcb_connection_t* c, uint8_t extension)
{
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint16_t majorVersion, minorVersion;
    } request{extension, kXiQueryVersion, 2, 2, 2};
    static_assert(sizeof request == 8);
    void* reply = replyTo(c, sendRaw(c, &request, sizeof request, true));
    if (!reply)
        return false;
    const auto major = readAt<uint16_t>(reply, 8), minor = readAt<uint16_t>(reply, 10);
    std::free(reply);
    return major > 2 || (major == 2 && minor >= 2);
}

// The master pointer the connection's core requests (the warps, the
// toolkit's grab) act on; 0 when the server does not say.
uint16_t clientPointer(xcb_connection_t* c, uint8_t extension, xcb_window_t root)
{
    // The server picks the connection's pointer at its first core request
    // about the pointer, if none was picked before.
    std::free(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t window;
    } request{extension, kXiGetClientPointer, 2, XCB_NONE};
    static_assert(sizeof request == 8);
    void* reply = replyTo(c, sendRaw(c, &request, sizeof request, true));
    if (!reply)
        return 0;
    const auto device = readAt<uint16_t>(reply, 10);
    std::free(reply);
    return device;
}

// Asks for the raw motions of every master device on the root window.
bool selectRawMotion(xcb_connection_t* c, uint8_t extension, xcb_window_t root)
{
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t window;
        uint16_t masks, pad;
        uint16_t deviceid, maskLength;
        uint8_t mask[4];
    } request{};
    static_assert(sizeof request == 20);
    request.major = extension;
    request.minor = kXiSelectEvents;
    request.length = sizeof request / 4;
    request.window = root;
    request.masks = 1;
    request.deviceid = kXiAllMasterDevices;
    request.maskLength = 1;
    request.mask[kXiRawMotion / 8] = static_cast<uint8_t>(1u << (kXiRawMotion % 8));
    const xcb_void_cookie_t cookie{sendRaw(c, &request, sizeof request, false)};
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return error == nullptr;
}

bool environmentSays(const char* name) { return std::getenv(name) != nullptr; }

void sayWhy(const char* why) { std::fprintf(stderr, "[pointer] %s\n", why); }

} // namespace

void watchPointerStream()
{
    static QPointer<QCoreApplication> watchedFor;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || watchedFor == app)
        return;
    watchedFor = app;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;  // not an X display: the platform's moves are the pointer's
    const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const bool present = ext && ext->present;
    const uint8_t opcode = ext ? ext->major_opcode : 0;
    std::free(ext);
    // The toolkit's switches: without the extension altogether (it has not
    // announced a version then), or without it for the mouse.
    const bool toolkitWithout = environmentSays("QT_XCB_NO_XI2");
    const bool coreMoves = toolkitWithout || environmentSays("QT_XCB_NO_XI2_MOUSE");
    bool selected = present && (!toolkitWithout || announceVersion(c, opcode));
    // Raw motions come to the root of the screen the pointer is on: every
    // screen's, so that a window on any of them is served.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); selected && it.rem;
         xcb_screen_next(&it))
        selected = selectRawMotion(c, opcode, it.data->root);
    if (!selected) {
        sayWhy("the display has no input extension 2.2 to tell the hand's moves from the program's own warps: "
               "a window holding the pointer is told the moves as they come, the warps' own among them");
        return;
    }
    if (coreMoves)
        sayWhy("the toolkit reads the pointer without the input extension: a window holding the pointer is "
               "told the hand's moves in whole pixels (a part of a pixel where the pointer is put back is lost)");
    HandMotion& hand = handMotion();
    hand.pointer = clientPointer(c, opcode, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
    hand.scale = app->devicePixelRatio();
    // Every motion must reach the filter: one merged into the next would
    // hide a warp's landing.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    app->installNativeEventFilter(new PointerStreamFilter(opcode, coreMoves));  // lives as long as the program
    ownWarps() = {c, opcode, {}};
}

void warpPointerTo(QWidget* window, int x, int y)
{
    OwnWarps& warps = ownWarps();
    QWidget* top = window ? window->window() : nullptr;
    if (!warps.connection || !top) {
        if (top && top->screen())
            QCursor::setPos(top->screen(), x, y);
        else
            QCursor::setPos(x, y);
        return;
    }
    // Relative to the window, in its screen's device pixels: the server
    // puts the pointer on the window's own screen, wherever the window is
    // now.
    const QPoint corner = top->mapToGlobal(QPoint(0, 0));
    const double scale = top->devicePixelRatioF();
    const auto toDevice = [scale](int v) { return static_cast<int16_t>(std::lround(v * scale)); };
    if (handMotion().pointer == 0) {
        const xcb_void_cookie_t cookie =
            xcb_warp_pointer(warps.connection, XCB_NONE, static_cast<xcb_window_t>(top->winId()), 0, 0, 0, 0,
                             toDevice(x - corner.x()), toDevice(y - corner.y()));
        xcb_flush(warps.connection);
        warps.requests.sent(cookie.sequence);
        return;
    }
    // The extension's warp of the program's own master pointer: the core
    // warp leaves the pointer's devices where they were, so that a pointer
    // whose moves the server transforms (slowed, sped up) jumps at its next
    // move.
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t sourceWindow, window;
        int32_t sourceX, sourceY;
        uint16_t sourceWidth, sourceHeight;
        int32_t x, y;
        uint16_t device, pad;
    } request{warps.extension, kXiWarpPointer, 9, XCB_NONE, static_cast<uint32_t>(top->winId()), 0, 0, 0, 0,
              toDevice(x - corner.x()) * 65536, toDevice(y - corner.y()) * 65536, handMotion().pointer, 0};
    static_assert(sizeof request == 36);
    const unsigned int sequence = sendRaw(warps.connection, &request, sizeof request, false);
    xcb_discard_reply(warps.connection, sequence);
    xcb_flush(warps.connection);
    warps.requests.sent(sequence);
}

} // namespace plat::detail
