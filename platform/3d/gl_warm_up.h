#pragma once
// The GL driver's first context costs far more than any later one: the
// driver's libraries are loaded and relocated, its shader compiler set up and
// its threads started. A warm-up makes one context of the table's format on
// a thread of its own and drops it, while the program goes on with the rest
// of its start; the program's own first context, made on its thread as
// before, then finds the driver loaded. Nothing the program sees changes:
// where the warm-up fails, the program's context fails the same way.
//
// While the driver loads, the dynamic loader is held, and any thread that
// another thread starts waits for it (a new thread's storage is set up under
// the same lock). The toolkit starts one at the first window shown: its
// accessibility bridge connects the session bus, on a thread of the bus's
// own. The warm-up connects that bus first, before the driver loads, so that
// the window's show finds it connected instead of waiting out the driver;
// where no bus is set up, the search for one (a child process) also runs
// off the program's thread.
#include <QSurfaceFormat>

#include <mutex>
#include <thread>

namespace plat3d {

// The format of the table's context (and of the warm-up's).
QSurfaceFormat tableContextFormat();

class GlWarmUp {
public:
    // Starts the warm-up when there is a GUI application; nothing otherwise.
    explicit GlWarmUp(const QSurfaceFormat& format);
    // Waits for the warm-up.
    ~GlWarmUp();
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

    // Returns once the warm-up has ended (at once when it has, or never began):
    // no two contexts are made at the same time.
    void wait();
    // Whether the warm-up's thread was started.
    bool started() const { return started_; }

private:
    std::mutex mutex_;
    std::thread thread_;
    bool started_ = false;
};

} // namespace plat3d
