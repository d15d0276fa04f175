#include "platform/window/pointer_stream.h"

#include "platform/window/hand_motion.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>

namespace plat::detail {
namespace {

// The input extension's wire format, version 2 (only what is read here).
constexpr uint8_t kGenericEvent = 35;
constexpr uint16_t kXiMotion = 6;
constexpr uint16_t kXiRawMotion = 17;
constexpr uint8_t kXiSelectEvents = 46;
constexpr uint16_t kXiAllMasterDevices = 1;
// Byte offsets in the event as the connection hands it over: the wire's,
// with the four bytes of the full sequence number put in at byte 32.
constexpr std::size_t kEvtypeAt = 8, kDeviceAt = 10, kTimeAt = 12, kFullSequenceAt = 32, kRootXAt = 32 + 4,
                      kRootYAt = 36 + 4;
// The server's first master pointer, until a raw motion names its own.
constexpr uint16_t kCorePointer = 2;

template <typename T>
T readAt(const void* event, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(event) + offset, sizeof v);
    return v;
}

// A 16.16 fixed-point coordinate as the toolkit rounds it.
int fromFixed(int32_t v) { return static_cast<int>(std::lround(v / 65536.0)); }

// The program's own warps on the toolkit's connection.
struct OwnWarps {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    WarpRequests requests;
};

OwnWarps& ownWarps()
{
    static OwnWarps warps;
    return warps;
}

class PointerStreamFilter final : public QAbstractNativeEventFilter {
public:
    explicit PointerStreamFilter(uint8_t extension) : extension_(extension) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != kGenericEvent || readAt<uint8_t>(e, 1) != extension_)
            return false;
        const auto evtype = readAt<uint16_t>(e, kEvtypeAt);
        const auto device = readAt<uint16_t>(e, kDeviceAt);
        const auto time = readAt<uint32_t>(e, kTimeAt);
        if (evtype == kXiRawMotion) {
            // Selected for the master devices: the raw motion names the
            // master pointer it moves.
            master_ = device;
            noteRawMotion(handMotion(), time);
        } else if (evtype == kXiMotion && device == master_) {
            // The toolkit may hear of a motion from the device that caused
            // it too; the master pointer's motion is the pointer's.
            // The toolkit takes its moves from these same events: from now
            // on each of its moves has a mark to be found.
            HandMotion& hand = handMotion();
            hand.watching = true;
            const uint32_t sequence = readAt<uint32_t>(e, kFullSequenceAt);
            bool ownWarp = false;
            if (rawMotionOf(hand, time))
                ownWarps().requests.settle(sequence);
            else
                ownWarp = ownWarps().requests.landing(sequence);
            notePointerMotion(hand, time, fromFixed(readAt<int32_t>(e, kRootXAt)),
                              fromFixed(readAt<int32_t>(e, kRootYAt)), ownWarp);
        }
        return false;  // the toolkit goes on with every event
    }

private:
    uint8_t extension_;
    uint16_t master_ = kCorePointer;
};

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
    iovec parts[2] = {{&request, sizeof request}, {nullptr, 0}};
    const xcb_protocol_request_t info{1, nullptr, 0, 1};
    xcb_void_cookie_t cookie{xcb_send_request(c, XCB_REQUEST_CHECKED | XCB_REQUEST_RAW, parts + 0, &info)};
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return error == nullptr;
}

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
    // The server's coordinates are the toolkit's only unscaled.
    if (!c || app->devicePixelRatio() != 1.0)
        return;
    const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const bool present = ext && ext->present;
    const uint8_t opcode = ext ? ext->major_opcode : 0;
    std::free(ext);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!present || !screen || !selectRawMotion(c, opcode, screen->root))
        return;
    // Every motion must reach the filter: one merged into the next would
    // hide a warp's landing.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    app->installNativeEventFilter(new PointerStreamFilter(opcode));  // lives as long as the program
    ownWarps() = {c, screen->root, {}};
}

void warpPointerTo(int x, int y)
{
    OwnWarps& warps = ownWarps();
    if (!warps.connection) {
        QCursor::setPos(x, y);
        return;
    }
    const xcb_void_cookie_t cookie = xcb_warp_pointer(warps.connection, XCB_NONE, warps.root, 0, 0, 0, 0,
                                                      static_cast<int16_t>(x), static_cast<int16_t>(y));
    xcb_flush(warps.connection);
    warps.requests.sent(cookie.sequence);
}

} // namespace plat::detail
