/*
 * Builds the lobby's outgoing messages and sends them at once. Each sender reserves a message of
 * its layout's fixed length, writes the fields at the layout's offsets and flushes the session. If
 * the send buffer has no room, the fields are skipped and the caller is not told; the session
 * carries the lost connection. Chat lines differ in that their length follows the text, and
 * chatGuardPasses is the separate test for sending them too quickly.
 */
#include "framework2d/lobby/lobby_screen.h"

#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/shell/resources.h"

#include <cstring>

namespace fw2d {
namespace {

// A message of `length` bytes with its code; null when the send buffer has
// no room (the connection is then marked lost).
uint8_t* newMessage(uint16_t code, size_t length)
{
    uint8_t* m = packetAlloc(netSession(), static_cast<uint32_t>(length));
    // The code is written here, so the senders fill in only their own fields.
    if (m)
        storeU16(m + kHeaderCode, code);
    return m;
}

void flush() { packetFlush(netSession()); }

// Serves the messages that carry a single 16-bit field.
void sendU16(uint16_t code, size_t offset, uint16_t value, uint16_t length)
{
    if (uint8_t* m = newMessage(code, length))
        MessageWriter(m, length).u16(offset, value);
    flush();
}

} // namespace

void sendRoomJoin(uint16_t room) { sendU16(MsgRoomJoin, RoomJoinLayout::room, room, RoomJoinLayout::length); }

void sendSecretRoomJoin(uint16_t room, const char* password)
{
    using L = SecretRoomJoinLayout;
    if (uint8_t* m = newMessage(MsgSecretRoomJoin, L::length)) {
        MessageWriter w(m, L::length);
        w.u16(L::room, room);
        w.text(L::password, L::passwordSize, password);
    }
    flush();
}

void sendRoomMake(uint16_t room, uint16_t seats, const char* title, const char* password)
{
    using L = RoomMakeLayout;
    if (uint8_t* m = newMessage(MsgRoomMake, L::length)) {
        MessageWriter w(m, L::length);
        w.u16(L::room, room);
        w.u16(L::seats, seats);
        w.text(L::title, L::titleSize, title);
        w.text(L::password, L::passwordSize, password);
    }
    flush();
}

// Uses the same message code as sendRoomMake but a layout without the seats field. The two forms
// differ in length and offsets, so the caller must pick the one its server expects.
void sendRoomMakeFixedSeats(uint16_t room, const char* title, const char* password)
{
    using L = RoomMakeFixedSeatsLayout;
    if (uint8_t* m = newMessage(MsgRoomMake, L::length)) {
        MessageWriter w(m, L::length);
        w.u16(L::room, room);
        w.text(L::title, L::titleSize, title);
        w.text(L::password, L::passwordSize, password);
    }
    flush();
}

void sendLobbyLeave()
{
    // The message has no fields beyond its code, so the returned pointer is not needed.
    newMessage(MsgLobbyLeave, LobbyLeaveLayout::length);
    flush();
}

void sendUserInfoRequest(uint16_t kind, uint16_t target)
{
    using L = UserInfoRequestLayout;
    if (uint8_t* m = newMessage(MsgUserInfoRequest, L::length)) {
        MessageWriter w(m, L::length);
        w.u16(L::kind, kind);
        w.u16(L::target, target);
    }
    flush();
}

void sendInvitationAccept(uint16_t room)
{
    sendU16(MsgInvitationAccept, InvitationAcceptLayout::room, room, InvitationAcceptLayout::length);
}

void sendInviteAcceptSet(uint16_t value)
{
    sendU16(MsgInviteAcceptSet, AcceptSetLayout::value, value, AcceptSetLayout::length);
}

void sendWhisperAcceptSet(uint16_t value)
{
    sendU16(MsgWhisperAcceptSet, AcceptSetLayout::value, value, AcceptSetLayout::length);
}

void sendLobbyDisconnect()
{
    newMessage(MsgDisconnect, DisconnectLayout::length);
    flush();
}

void sendChatLine(uint16_t kind, uint16_t target, const char* text)
{
    using L = ChatSendFullLayout;
    // A null text is sent as an empty line.
    if (!text)
        text = "";
    size_t n = std::strlen(text);
    size_t length = chatSendLength(n);
    // A line that would pass the packet limit is dropped whole, not cut.
    if (length > kPacketMaxLength)
        return;
    if (uint8_t* m = newMessage(MsgChatSend, length)) {
        MessageWriter w(m, length);
        w.u16(L::kind, kind);
        w.u16(L::target, target);
        // The padding byte, when there is one, stays the 0 packetAlloc wrote.
        std::memcpy(m + L::text, text, n);
    }
    flush();
}

void sendSayLine(uint16_t target, const char* text) { sendChatLine(ChatSendPrivate, target, text); }

int chatGuardPasses(uint32_t now, uint32_t lastTime, const char* lastText, const char* text)
{
    if (!text || !text[0])
        return 0;
    // A repeated line must wait for chatRepeatGuardMs, a different one for chatOtherGuardMs. With
    // no earlier text the line counts as different.
    bool same = lastText && std::strcmp(lastText, text) == 0;
    // The unsigned subtraction stays right when the clock wraps: lastTime 0xFFFFFFFB and now 5
    // give 10 ms passed.
    return now - lastTime >= (same ? chatRepeatGuardMs : chatOtherGuardMs) ? 1 : 0;
}

} // namespace fw2d
