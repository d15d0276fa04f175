#include "puzzle/screens/puzzle_screens.h"

namespace puzzle {

const fw2d::ChannelVariant& puzzleChannelVariant()
{
    static const fw2d::ChannelVariant variant = [] {
        // As the Go-Stop client: no event pages, and no all-in event.
        fw2d::ChannelVariant v = fw2d::noEventChannelVariant();
        v.allInEvent = false;
        v.classNames = &pzChannelClassNames();
        v.clearsPrivateChatOffer = true;
        return v;
    }();
    return variant;
}

} // namespace puzzle
