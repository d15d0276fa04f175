#include "puzzle/screens/puzzle_screens.h"

#include "gostop/screens/gostop_screens.h"

namespace puzzle {

const fw2d::ChannelVariant& puzzleChannelVariant()
{
    static const fw2d::ChannelVariant variant = [] {
        fw2d::ChannelVariant v = gostop::goStopChannelVariant();
        v.classNames = &pzChannelClassNames();
        v.clearsPrivateChatOffer = true;
        return v;
    }();
    return variant;
}

} // namespace puzzle
