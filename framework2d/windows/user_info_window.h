#pragma once
// The user information window: the player's own information or another
// user's, the find control that says where a user is, and the expel-vote,
// 1:1 and put-out buttons.
#include "framework2d/core/work_pool.h"
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/windows/window_records.h"

#include <cstdint>

namespace fw2d {

// The record from the pool (sprite, buffer, buttons, flags 0 and 1, find
// state, last find = now); 1, or 0 after its box.
int userInfoInit(WorkPool& pool);
void userInfoRelease();
void userInfoOnCreate(plat::HWND hwnd);
void userInfoOnClose();
// Repaints an existing window; it does not close it.
void userInfoClose();
void userInfoOnTimer();
void userInfoPaint();
void userInfoDrawOwn();
void userInfoDrawOther();
// Creates the window, or repaints it; then the focus and a restore.
void userInfoOpen();
// The record takes a reply about the user shown as `shownId` at `level`
// (the level is the one known when the information was asked for).
void userInfoFillFromReply(UserInfoRecord& u, const UserInfoReply& reply, const char* shownId, uint32_t level);
void userInfoOnInput();
bool userInfoExists();
// The four values of MsgFindUserReply.
void showFindUserReply(uint16_t place, uint16_t a, uint16_t b, uint16_t room);
// True when the find button is shown and a find may start now.
bool userInfoFindAllowed();

// The since-login money text ("0원", "+1,500원", "-1,500원") and the
// record text ("0전 0승 0%", "%d전 %d승 %d%"), CP949.
std::string moneySinceLoginText(uint64_t atLogin, uint64_t now);
std::string recordText(uint32_t games, uint32_t wins);
// The guild line by rank, CP949.
std::string guildLineText(uint32_t rank, const char* guildName);

} // namespace fw2d
