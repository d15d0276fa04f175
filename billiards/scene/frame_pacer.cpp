/*
 * Turns a refresh rate into a whole-millisecond period for a Qt timer, whose timeouts call the
 * stored frame callback.
 */
#include "billiards/scene/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace billiards {

FramePacer::FramePacer(std::function<void()> frame, QObject* parent) : QObject(parent), frame_(std::move(frame))
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (frame_) {
            frame_();
        }
    });
}

int FramePacer::intervalFor(double refreshRate)
{
    // Written as a negation so that NaN also falls back to 60; 144 gives lround(6.94) = 7 ms.
    if (!(refreshRate >= 1.0)) {
        refreshRate = 60.0;
    }
    refreshRate = std::min(refreshRate, 200.0);
    return std::max(5, int(std::lround(1000.0 / refreshRate)));
}

void FramePacer::start(double refreshRate) { timer_.start(intervalFor(refreshRate)); }

void FramePacer::stop() { timer_.stop(); }

} // namespace billiards
