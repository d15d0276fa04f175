/*
 * Builds the client profiles of the two puzzle games from their PuzzleProgram descriptions. The
 * base profile holds settings only; wholeClient adds the screen steps and the start-up function.
 * That function later installs the game's variants in the framework's shared contexts and links
 * the room before the windows are created.
 */
#include "puzzle/client/puzzle_profile.h"

#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/secondary_windows.h"
#include "puzzle/room/puzzle_variant.h"
#include "puzzle/room/puzzle_window_links.h"

#include <string_view>

namespace puzzle {
namespace {

fw2d::ClientProfile wholeClient(const PuzzleProgram& game, int (*screensInit)(fw2d::WorkPool&))
{
    fw2d::ClientProfile p = puzzleBaseProfile(game);
    p.steps[p.states.login] = fw2d::loginScreenStep;
    // The step keeps this pointer, so the variant must live as long as the profile.
    const PuzzleVariant* room = &puzzleRoomVariantOf(game);
    p.steps[puzzleRoomState] = [room] { return puzzleLinkedRoomStep(*room); };
    p.steps[p.states.channel] = fw2d::channelScreenStep;
    p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
    fw2d::useSecondaryWindows(p);
    // Set after useSecondaryWindows so that the game's own start-up stands; it calls the
    // framework's window start-up itself at its end.
    p.secondaryWindowsInit = screensInit;
    return p;
}

} // namespace

const PuzzleVariant& puzzleRoomVariantOf(const PuzzleProgram& game)
{
    // Compares the text of the names; any name other than hexa's gets the beadfall room.
    return std::string_view(game.program) == hexaVariant().program ? hexaVariant() : beadfallVariant();
}

fw2d::ClientProfile puzzleBaseProfile(const PuzzleProgram& game)
{
    fw2d::ClientProfile p;
    p.program = game.program;
    p.titleUtf8 = game.titleUtf8;
    p.clientVersion = game.clientVersion;
    p.tick = fw2d::TickSettings{fw2d::TickSource::RearmedTimer, puzzleTickTimerId, puzzleTickMs};
    p.states = fw2d::ScreenNumbers{0, 1, 4, 5, 6, 7};
    p.quitQuestionUtf8 = game.quitQuestionUtf8;
    p.moneyClasses = &pzLevelNames();
    p.roomListLayout = &fw2d::puzzleRoomListLayout();
    p.roomListSlots = 20;
    p.roomListX = 11;
    p.roomListY = 90;
    p.roomListMemoryTextUtf8 = game.roomMemoryTextUtf8;
    p.lobbyChatPane = {34, 422, 526, 540};
    p.lobbyChatScroll = {524, 418, 539, 538};
    p.imagePoolBytes = 3145728;
    p.numberedMemoryTexts = game.numberedMemoryTexts;
    return p;
}

int puzzleScreensInit(const PuzzleProgram& game, fw2d::WorkPool& pool)
{
    fw2d::loginSetVariant(puzzleLoginVariant());
    fw2d::channelSetVariant(puzzleChannelVariant());
    fw2d::lobbyContext().variant = &puzzleLobbyVariant();
    // Every room number leads to the same state, as a puzzle client has one room screen.
    fw2d::lobbyContext().links.roomState = [](uint16_t) { return puzzleRoomState; };
    fw2d::WindowLinks& windows = fw2d::windowLinks();
    // The puzzle room takes the six-seat place in the window links; the five-seat place is given
    // no state.
    windows.sixSeatRoomState = puzzleRoomState;
    windows.fiveSeatRoomState = fw2d::noScreenState;
    windows.gameLobby = puzzleGameLobbyVariant(game);
    windows.userInfo = puzzleUserInfoVariant(game);
    windows.say = puzzleSayWindowVariant(game);
    linkPuzzleRoomWindows();
    return fw2d::secondaryWindowsInit(pool);
}

const fw2d::ClientProfile& beadfallProfile()
{
    // Built on the first call and shared by later ones. The lambda captures nothing, so it
    // converts to the plain function pointer wholeClient takes.
    static const fw2d::ClientProfile profile =
        wholeClient(beadfallGame(), [](fw2d::WorkPool& pool) { return puzzleScreensInit(beadfallGame(), pool); });
    return profile;
}

const fw2d::ClientProfile& hexaProfile()
{
    static const fw2d::ClientProfile profile =
        wholeClient(hexaGame(), [](fw2d::WorkPool& pool) { return puzzleScreensInit(hexaGame(), pool); });
    return profile;
}

} // namespace puzzle
