// What the room sends by itself (the rules send through their host): each
// message built whole in the send buffer and flushed at once.
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/room/puzzle_room.h"

namespace puzzle {

void puzzleSendHeaderOnly(uint16_t code)
{
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, PuzzleHeaderOnlyLayout::length))
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
    fw2d::packetFlush(net);
}

void puzzleSendValue(uint16_t code, uint16_t value)
{
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, PuzzleOneValueLayout::length)) {
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
        fw2d::storeU16(m + PuzzleOneValueLayout::value, value);
    }
    fw2d::packetFlush(net);
}

void puzzleSendChatLine(const char* text)
{
    const PuzzleRoom* room = puzzleRoomContext().room;
    if (!room)
        return;
    // 127 bytes of text at most, never half a character.
    char line[chatTextSize];
    plat::cp949CopyField(line, sizeof line, text ? text : "");
    fw2d::sendChatLine(fw2d::ChatSendRoom, room->ownSeat, line);
}

} // namespace puzzle
