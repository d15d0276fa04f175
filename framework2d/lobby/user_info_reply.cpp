/*
 * Decodes a user information reply field by field at the offsets of UserInfoReplyFullLayout, with
 * separate tests that tell a full record, an age-only reply and a cut-off one apart.
 */
#include "framework2d/lobby/user_info_reply.h"

#include "framework2d/net/messages_lobby.h"

namespace fw2d {

// Does no length check of its own: a short message leaves zeros, not an error, so
// userInfoReplyComplete has to tell it from a real record.
void readUserInfoReply(const MessageReader& m, UserInfoReply& out)
{
    using L = UserInfoReplyFullLayout;
    out.age = m.u16(L::age);
    out.sex = m.u8(L::sex);
    out.bodyType = m.u8(L::bodyType);
    out.face = m.u16(L::face);
    out.hair = m.u16(L::hair);
    out.clothes = m.u16(L::clothes);
    out.pants = m.u16(L::pants);
    out.accessory = m.u16(L::accessory);
    m.text(L::name, L::nameSize, out.name, sizeof out.name);
    out.games = m.u32(L::games);
    out.wins = m.u32(L::wins);
    out.money = m.u64(L::money);
    m.text(L::profile, L::profileSize, out.profile, sizeof out.profile);
    out.guildRank = m.u16(L::guildRank);
    m.text(L::guildName, L::guildNameSize, out.guildName, sizeof out.guildName);
}

bool userInfoReplyComplete(const MessageReader& m)
{
    using L = UserInfoReplyFullLayout;
    if (m.length() < L::noInformationLength)
        return false;
    // An age-only reply passes at noInformationLength; with any other age the message needs all of
    // L::length.
    return userInfoReplyEmpty(m) || m.length() >= L::length;
}

bool userInfoReplyEmpty(const MessageReader& m)
{
    using L = UserInfoReplyFullLayout;
    return m.u16(L::age) == L::noInformation;
}

} // namespace fw2d
