#include "platform/window/messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace plat {

uint32_t msUntilDue(std::chrono::nanoseconds left)
{
    if (left <= std::chrono::nanoseconds::zero())
        return 0;
    // Rounded up: a wait of a whole millisecond less would wake early again.
    return static_cast<uint32_t>((left.count() + 999999) / 1000000);
}

namespace {

// One posted message, carried through the toolkit's queue.
class PostedMessage final : public QEvent {
public:
    static QEvent::Type type()
    {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l, uint64_t setting = 0)
        : QEvent(type()), hwnd(h), msg(m), wParam(w), lParam(l), timerSetting(setting)
    {
    }
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // A timer's tick: the setting of the timer that sent it (0 for any
    // other message). It is delivered only while that setting stands.
    uint64_t timerSetting;
};

bool tickStillWanted(HWND hwnd, uintptr_t id, uint64_t setting);

// Receives posted messages on the main thread and calls the procedures.
class Dispatcher final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != PostedMessage::type())
            return QObject::event(e);
        auto* m = static_cast<PostedMessage*>(e);
        if (m->timerSetting && !tickStillWanted(m->hwnd, m->wParam, m->timerSetting))
            return true;  // killed or set anew since it was sent
        sendMessage(m->hwnd, m->msg, m->wParam, m->lParam);
        return true;
    }
};

void postTimerTick(HWND hwnd, uintptr_t id, uint64_t setting);

// A window timer that never fires before its period has passed since it was
// set or last fired, as the programs' whole-second clocks rely on. The
// toolkit's timers may wake early (coarse ones by up to 5 % of the period);
// an early wake-up waits out the rest before WM_TIMER is posted.
class WindowTimer {
public:
    WindowTimer(HWND hwnd, uintptr_t id) : hwnd_(hwnd), id_(id)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { onWake(); });
    }

    // `setting` tells this start from every other of any timer.
    void start(uint32_t periodMs, bool singleShot, uint64_t setting)
    {
        setting_ = setting;
        periodMs_ = periodMs;
        singleShot_ = singleShot;
        active_ = true;
        due_ = Steady::now() + std::chrono::milliseconds(periodMs);
        timer_.start(static_cast<int>(periodMs));
    }
    bool active() const { return active_; }
    uint32_t period() const { return periodMs_; }
    uint64_t setting() const { return setting_; }

private:
    using Steady = std::chrono::steady_clock;

    void onWake()
    {
        const Steady::time_point now = Steady::now();
        if (now < due_) {
            timer_.start(static_cast<int>(msUntilDue(due_ - now)));
            return;
        }
        if (singleShot_) {
            active_ = false;
        } else {
            due_ = now + std::chrono::milliseconds(periodMs_);
            timer_.start(static_cast<int>(periodMs_));
        }
        postTimerTick(hwnd_, id_, setting_);
    }

    HWND hwnd_;
    uintptr_t id_;
    QTimer timer_;
    Steady::time_point due_;
    uint32_t periodMs_ = 0;
    uint64_t setting_ = 0;
    bool singleShot_ = false;
    bool active_ = false;
};

struct Registry {
    std::mutex mutex;
    std::map<HWND, std::shared_ptr<WndProc>> procs;
    std::map<std::pair<HWND, uintptr_t>, std::unique_ptr<WindowTimer>> timers;
    HWND next = 0x10000;
    uint64_t lastTimerSetting = 0;
    Dispatcher* dispatcher = nullptr;  // lives on the main thread

    Dispatcher& ensureDispatcher()
    {
        if (!dispatcher) {
            dispatcher = new Dispatcher;
            if (auto* app = QCoreApplication::instance())
                dispatcher->moveToThread(app->thread());
        }
        return *dispatcher;
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

void postTimerTick(HWND hwnd, uintptr_t id, uint64_t setting)
{
    Registry& r = registry();
    Dispatcher* target;
    {
        std::lock_guard lock(r.mutex);
        if (!r.procs.count(hwnd))
            return;
        target = &r.ensureDispatcher();
    }
    QCoreApplication::postEvent(target, new PostedMessage(hwnd, WM_TIMER, id, 0, setting));
}

bool tickStillWanted(HWND hwnd, uintptr_t id, uint64_t setting)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.timers.find({hwnd, id});
    return it != r.timers.end() && it->second->setting() == setting;
}

} // namespace

HWND registerWindowProc(WndProc proc)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.ensureDispatcher();
    HWND h = r.next++;
    r.procs[h] = std::make_shared<WndProc>(std::move(proc));
    return h;
}

void unregisterWindowProc(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.procs.erase(hwnd);
    for (auto it = r.timers.begin(); it != r.timers.end();) {
        if (it->first.first == hwnd)
            it = r.timers.erase(it);
        else
            ++it;
    }
}

bool isWindow(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.procs.count(hwnd) != 0;
}

WndProc setWindowProc(HWND hwnd, WndProc proc)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.procs.find(hwnd);
    if (it == r.procs.end())
        return {};
    WndProc previous = *it->second;
    it->second = std::make_shared<WndProc>(std::move(proc));
    return previous;
}

bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Registry& r = registry();
    Dispatcher* target;
    {
        std::lock_guard lock(r.mutex);
        if (!r.procs.count(hwnd))
            return false;
        target = &r.ensureDispatcher();
    }
    QCoreApplication::postEvent(target, new PostedMessage(hwnd, msg, wParam, lParam));
    return true;
}

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WndProc> proc;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.procs.find(hwnd);
        if (it == r.procs.end())
            return 0;
        proc = it->second;  // stays alive even if the window goes away inside the call
    }
    return (*proc)(hwnd, msg, wParam, lParam);
}

bool setTimer(HWND hwnd, uintptr_t id, uint32_t intervalMs, TimerKind kind)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.procs.count(hwnd))
        return false;
    auto& timer = r.timers[{hwnd, id}];
    if (!timer)
        timer = std::make_unique<WindowTimer>(hwnd, id);
    timer->start(intervalMs, kind == TimerKind::SingleShot, ++r.lastTimerSetting);
    return true;
}

int32_t timerPending(HWND hwnd, uintptr_t id)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.timers.find({hwnd, id});
    if (it == r.timers.end() || !it->second->active())
        return -1;
    return static_cast<int32_t>(it->second->period());
}

bool killTimer(HWND hwnd, uintptr_t id)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.timers.erase({hwnd, id}) != 0;
}

void processPendingMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace plat
