// The puzzle clients' own screen sets: the waiting room sprite with a
// make-room form of three room sizes, the room list with the two room icons
// and numbers for 20 rooms, and boards whose room cells, scroll bars, chat
// field and layout button sit where their screens put the widgets. The
// game lobby window's boards carry each game's name.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/frame_rows.h"

#include <stdexcept>

namespace mkassets {
namespace {

constexpr unsigned puzzleColour = 0x2E5A7D;

LobbyBoardLook puzzleBoardLook()
{
    LobbyBoardLook look;
    look.cellX0 = 11;
    look.roomScrollLeft = 524;
    look.chatScrollLeft = 524;
    look.chatField = {14, 549, 511, 561, {}};
    look.layoutButton = {525, 548, 538, 561, {}};
    return look;
}

// The framework's set of that path, to change a few frames of.
Asset frameworkSet(const std::string& path)
{
    for (const Asset& a : frameworkAssets())
        if (a.path == path)
            return a;
    throw std::logic_error("no framework set " + path);
}

// Page 7 with the three room sizes as its boxes.
FrameSpec makeRoomForm()
{
    const int w = 300;
    const Point at = popupPictureOrigin(20, 8, true, w, 110);
    return form(w, 110, "", popupFormColour,
                toLocal(at, {header(273, 236, 516, 252, "방 제목"), field(273, 255, 516, 270),
                             header(372, 283, 450, 298, "비밀번호"), field(453, 283, 516, 298),
                             Region{273, 312, 334, 326, "2인방", RegionStyle::Area},
                             Region{365, 312, 426, 326, "4인방", RegionStyle::Area},
                             Region{453, 312, 514, 326, "6인방", RegionStyle::Area}}),
                14);
}

Asset puzzleLobySprite()
{
    Asset sprite = frameworkSet("Sprite/loby.spr");
    sprite.frames[0] = makeRoomForm();
    return sprite;
}

// Frames 0-9 as the framework's, the icons of the two room flags, then a
// number for each of the 20 rooms.
Asset puzzleLobyRoomSprite()
{
    const Asset framework = frameworkSet("Sprite/lobyRoom.spr");
    SpriteRows s("Sprite/lobyRoom.spr");
    s.at(0, Frames(framework.frames.begin(), framework.frames.begin() + 10));
    s.at(10, {frame(14, 14, Look::Icon, "팀", 0x8A8A8A), frame(14, 14, Look::Icon, "팀", 0x2A8A3A)});
    s.at(12, {frame(14, 14, Look::Icon, "템", 0x8A8A8A), frame(14, 14, Look::Icon, "템", 0xB0702A)});
    Frames numbers;
    for (int slot = 0; slot < 20; ++slot)
        numbers.push_back(frame(16, 14, Look::Digit, std::to_string(slot + 1), 0x2A3A4A));
    s.at(14, numbers);
    return s.done();
}

std::vector<Asset> puzzleScreenAssets(const std::string& gameTitle, const std::string& boardPrefix)
{
    const LobbyBoardLook look = puzzleBoardLook();
    return {
        loginBoard(gameTitle),
        puzzleLobySprite(),
        puzzleLobyRoomSprite(),
        board("Image/lobyBoard.img", 788, 572, "", 0x1F3A4A, lobbyRegions(look, false, false)),
        board("Image/lobyWideBoard.img", 788, 572, "", 0x1F3A4A, lobbyRegions(look, true, false)),
        board("Image/" + boardPrefix + "LobyBoard.img", 788, 572, "", puzzleColour, lobbyRegions(look, false, true)),
        board("Image/" + boardPrefix + "LobyWideboard.img", 788, 572, "", puzzleColour, lobbyRegions(look, true, true)),
    };
}

} // namespace

std::vector<Asset> beadfallScreenAssets() { return puzzleScreenAssets("Velkor Beadfall", "beadfall"); }
std::vector<Asset> hexaScreenAssets() { return puzzleScreenAssets("Velkor vu", "hexa"); }

} // namespace mkassets
