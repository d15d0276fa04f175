/*
 * Fills in the poker client's profile over the struct's defaults: the tick, image pool size, chat
 * rectangles and secondary window hooks stay as declared in the header.
 */
#include "framework2d/shell/client_profile.h"

namespace fw2d {

ClientProfile pokerBaseProfile()
{
    ClientProfile p;
    p.program = "poker";
    p.titleUtf8 = "Velkor포커";
    p.clientVersion = 440;
    p.states = ScreenNumbers{};  // 0 start, 1 login, 4 channel, 5 waiting room, 6 quit, 7 close
    p.quitQuestionUtf8 = "Velkor 포커를 종료하시겠습니까?";
    p.moneyClasses = &pokerMoneyClasses();
    p.roomListLayout = &pokerRoomListLayout();
    p.roomListSlots = 10;
    p.roomListX = 15;
    p.roomListY = 90;
    p.roomListMemoryTextUtf8 = "포커방용 메모리가 모자랍니다.";
    return p;
}

} // namespace fw2d
