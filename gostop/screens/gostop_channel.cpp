/*
 * Builds the Go-Stop channel screen's settings once, from the framework's variant without events,
 * and returns that same object on later calls.
 */
#include "gostop/screens/gostop_screens.h"

namespace gostop {

const fw2d::ChannelVariant& goStopChannelVariant()
{
    static const fw2d::ChannelVariant variant = [] {
        fw2d::ChannelVariant v = fw2d::noEventChannelVariant();
        v.allInEvent = false;
        v.classNames = &fw2d::frameworkChannelClassNames();
        v.clearsPrivateChatOffer = false;
        return v;
    }();
    return variant;
}

} // namespace gostop
