/*
 * Turns a game's descriptor into the settings of the game lobby, user information and say windows.
 * Each function returns a variant by value, but the texts and layouts in it are pointers to data
 * that lives as long as the program.
 */
#include "puzzle/screens/puzzle_screens.h"

#include "shared2d/screens/my_info_panel.h"

namespace puzzle {

fw2d::GameLobbyVariant puzzleGameLobbyVariant(const PuzzleProgram& game)
{
    fw2d::GameLobbyVariant v;
    v.startBoardFile = game.lobbyBoardFile;
    v.boardFile = game.lobbyBoardFile;
    v.wideBoardFile = game.lobbyWideBoardFile;
    v.captureBoardFile = game.lobbyCaptureBoardFile;
    v.startFailTextUtf8 = game.lobbyBoardFailTextUtf8;
    v.boardFailTextUtf8 = game.lobbyBoardFailTextUtf8;
    v.wideBoardFailTextUtf8 = game.lobbyWideBoardFailTextUtf8;
    // The button and the edit field repeat the numbers in puzzleLobbyVariant; change them
    // together.
    v.layoutButton = {525, 548, 538, 561};
    v.chatEdit = {14, 549, 498, 13};
    // The waiting room's layouts, scroll bars moved right.
    v.normalLayout = puzzleLobbyVariant().normalLayout;
    v.wideLayout = puzzleLobbyVariant().wideLayout;
    v.refreshWaitingOnMove = true;
    // Nothing is captured: the level names and the panel are fetched at each draw.
    v.drawMyInfo = [] { shared2d::gsGameLobbyDrawMyInfo(pzLevelNames(), shared2d::gameLobbyMyInfoPanel()); };
    return v;
}

fw2d::UserInfoVariant puzzleUserInfoVariant(const PuzzleProgram& game)
{
    fw2d::UserInfoVariant v;
    v.noGuildUtf8 = "길드 없음";
    v.memberSuffixUtf8 = " (길드원)";
    v.keysFromWindow = game.userInfoKeysFromWindow;
    return v;
}

fw2d::SayWindowVariant puzzleSayWindowVariant(const PuzzleProgram& game)
{
    fw2d::SayWindowVariant v;
    // Without numbered texts both fields keep the variant's defaults.
    if (game.numberedMemoryTexts) {
        v.recordMemoryTextUtf8 = "작업용 메모리가 모자랍니다.26";
        v.paneMemoryTextUtf8 = "작업용 메모리가 모자랍니다.27";
    }
    return v;
}

} // namespace puzzle
