#pragma once
// The waiting room of a client as the lobby fuzz targets drive it: the shared
// client world of fuzz_fixture.h with the client's profile, the room list of
// the client's layout, the user lists and the chat, the client's
// waiting-room variant, and sinks in place of the secondary windows that read
// what they are given to its end. Each input is the server's bytes after one
// byte of options: the first byte picks the starting page (none, or the user
// information wait page, so that replies are taken), whether only the
// waiting users are listed and whether the peer closes.
#include "framework2d/lobby/lobby_screen.h"

#include "fuzz/fuzz_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzzing {

struct LobbyWorld : ClientWorld {
    const fw2d::LobbyVariant* variant;
    std::vector<fw2d::RoomSlot> slots;
    fw2d::LobbyScreen* screen = nullptr;
    size_t sinkBytes = 0;

    LobbyWorld(fw2d::ClientProfile clientProfile, const fw2d::LobbyVariant& lobbyVariant)
        : ClientWorld(4 * fw2d::kPacketBufferSize), variant(&lobbyVariant)
    {
        profile = std::move(clientProfile);
        slots.resize(static_cast<size_t>(profile.roomListSlots));
        fw2d::playerContext().moneyClasses = profile.moneyClasses;
        fw2d::Resources& r = fw2d::shell().resources;
        plat::HFONT font = this->font();
        r.roomList.layout = profile.roomListLayout;
        r.roomList.slotCount = profile.roomListSlots;
        r.roomList.columns = profile.roomListLayout->columns;
        r.roomList.slots = slots.data();
        for (fw2d::ListView* list : {&r.channelUserList, &r.waitingUserList}) {
            fw2d::listViewInit(*list, fw2d::ListViewSelect, fw2d::userListColumns, fw2d::userListRows, 562, 165, 758,
                               463, 6, font, pool);
            for (int32_t c = 0; c < fw2d::userListColumns; ++c) {
                bool text = c == fw2d::UserColumnId || c == fw2d::UserColumnPlace || c == fw2d::UserColumnClass;
                fw2d::listViewSetColumn(*list, c, text ? fw2d::ListColumnText : fw2d::ListColumnHidden, nullptr, 0,
                                        100, c == fw2d::UserColumnId ? 14 : 8, 0, 0, 0, 0, pool);
            }
        }
        fw2d::textViewReset(r.lobbyChat);
        fw2d::textViewInit(r.lobbyChat, fw2d::lobbyChatLines, 34, 422, 514, 540, font, 5, pool,
                           fw2d::TextViewNamed | fw2d::TextViewIcons);
        screen = fw2d::poolAllocArray<fw2d::LobbyScreen>(pool, 1);
        fw2d::LobbyContext& lobby = fw2d::lobbyContext();
        lobby.screen = screen;
        lobby.variant = variant;

        fw2d::LobbyLinks& links = lobby.links;
        links.sayWindowExists = [] { return false; };
        links.sayWindowSetPartner = [this](const char* id) { sinkBytes += std::strlen(id); };
        links.sayWindowAddChatLine = [this](const fw2d::ChatNotice& n, const char* arrow) {
            sinkBytes += std::strlen(n.text) + std::strlen(n.senderId) + std::strlen(n.tag) + std::strlen(arrow);
        };
        links.sayWindowAddLine = [this](const char* text, fw2d::ChatColour, uint16_t) {
            sinkBytes += std::strlen(text);
        };
        links.userInfoRequestedId = [] { return "alpha"; };
        links.userInfoShowReply = [this](const fw2d::UserInfoReply& reply) {
            sinkBytes += std::strlen(reply.name) + std::strlen(reply.profile) + std::strlen(reply.guildName);
        };
        links.roomState = [](uint16_t) { return 2u; };
    }

    // One input: a fresh waiting room, the bytes as the server's, up to 64
    // ticks of the message handling.
    void run(const uint8_t* data, size_t size)
    {
        if (size < 1)
            return;
        fw2d::ShellState& s = fw2d::shell();
        fw2d::Resources& r = s.resources;
        fw2d::Popup& popup = r.popup;
        const bool infoWait = data[0] & 1;
        const bool waitingOnly = data[0] & 2;
        const bool peerCloses = data[0] & 4;

        freshPlayer("");
        fw2d::playerRecord()->waitingOnly = waitingOnly ? 1 : 0;
        std::memset(static_cast<void*>(screen), 0, sizeof(fw2d::LobbyScreen));
        fw2d::roomListClear(r.roomList);
        for (int32_t row = 0; row < fw2d::userListRows; ++row) {
            fw2d::listViewRemoveRow(r.channelUserList, row);
            fw2d::listViewRemoveRow(r.waitingUserList, row);
        }
        fw2d::textViewClear(r.lobbyChat);
        fw2d::popupResetPages(popup);
        fw2d::lobbyAddPages(popup, *variant);
        fw2d::popupShow(popup, infoWait ? fw2d::LobbyPagePlayerWait : fw2d::LobbyPageNone);
        s.screenState = profile.states.lobby;
        s.subStates.lobby = 2;

        ServerStream stream(data + 1, size - 1, peerCloses);
        for (int tick = 0; tick < 64; ++tick) {
            stream.read();
            if (s.screenState != profile.states.lobby)
                break;
            if (waitingOnly)
                fw2d::lobbyCopyWaitingUsers();
            fw2d::lobbyHandleMessages();
            if (stream.spent())
                break;
        }
    }
};

} // namespace fuzzing
