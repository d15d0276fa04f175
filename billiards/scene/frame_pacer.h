#pragma once
// Paces the table's frames by a timer at the display's rate (at most 200 a
// second), never by a busy loop: the physics' steps per frame then never
// fall to 0 (which a rate above 800 frames a second would give).
#include <QObject>
#include <QTimer>

#include <functional>

namespace billiards {

class FramePacer final : public QObject {
public:
    // `frame` runs once per tick while started.
    explicit FramePacer(std::function<void()> frame, QObject* parent = nullptr);
    // The display's refresh rate (frames a second), held to 1..200.
    void start(double refreshRate);
    void stop();
    bool running() const { return timer_.isActive(); }
    int intervalMs() const { return timer_.interval(); }

    static int intervalFor(double refreshRate);

private:
    QTimer timer_;
    std::function<void()> frame_;
};

} // namespace billiards
