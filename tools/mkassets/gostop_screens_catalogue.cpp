// The Go-Stop client's own screen sets: its waiting room sprite (frames
// numbered its way, a make-room form without room sizes), the room list of
// three-seat rooms with numbers for 15 rooms, and boards whose room cells,
// scroll bars and layout button sit where its screens put the widgets.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/frame_rows.h"

namespace mkassets {
namespace {

// The first two are dark enough for isDark in painting.cpp to give white captions: 0x7A3A2E weighs
// 75768 against the limit of 128000.
constexpr unsigned goStopLobbyColour = 0x7A3A2E;
constexpr unsigned goStopMarkColour = 0xC08A1A;
constexpr unsigned goStopRefuseColour = 0x4A4A6A;

// Three columns of 167 x 60 cells from (16, 90).
LobbyBoardLook goStopBoardLook()
{
    // Columns start at x 16, 187 and 358. The step of 171 leaves 4 pixels between cells of 167,
    // and the last column ends at 525, just short of the room scroll bar at 528, so a wider cell
    // or step needs the scroll bar moved too.
    LobbyBoardLook look;
    look.columns = 3;
    look.cellX0 = 16;
    look.cellStepX = 171;
    look.cellWidth = 167;
    look.roomScrollLeft = 528;
    look.chatScrollLeft = 513;
    look.layoutButton = {514, 548, 527, 561, {}};
    return look;
}

Asset goStopLobySprite()
{
    SpriteRows s("Sprite/loby.spr");
    // Page 7 is seven cells high; its fields are the title and password
    // controls' places.
    const int formW = 300;
    // The regions below are placed in larger coordinates than the form's own (x 305 is already
    // beyond its 300 pixels), so toLocal needs this origin. The size given here must stay the one
    // given to form(), or the fields shift against the picture.
    const Point make = popupPictureOrigin(20, 7, true, formW, 100);
    s.at(0, form(formW, 100, "", popupFormColour,
                 toLocal(make, {header(305, 250, 484, 266, "방 제목"), field(305, 269, 484, 284),
                                header(336, 297, 414, 312, "비밀번호"), field(418, 297, 481, 312)}),
                 12));
    // This form is 90 high instead of 100, so it needs an origin of its own.
    const Point secret = popupPictureOrigin(20, 7, true, formW, 90);
    s.at(1, form(formW, 90, "", popupFormColour,
                 toLocal(secret, {header(244, 248, 543, 264, "비밀방 입니다. 비밀번호를 입력하세요."),
                                  header(290, 298, 366, 313, "비밀번호"), field(371, 298, 434, 313)}),
                 12));
    s.at(2, kind1Button(105, 20, "나가기", goStopLobbyColour));
    s.at(4, kind1Button(105, 20, "채널 선택", goStopLobbyColour));
    s.at(6, kind1Button(111, 21, "정보 보기", goStopLobbyColour));
    // The four 54 x 20 captions each have a single Mark frame directly before their button frames,
    // in the same size and colour, so either picture fits the same place.
    s.at(8, frame(54, 20, Look::Mark, "초대허용", goStopLobbyColour));
    s.at(9, kind1Button(54, 20, "초대허용", goStopLobbyColour));
    s.at(11, frame(54, 20, Look::Mark, "초대거부", goStopRefuseColour));
    s.at(12, kind1Button(54, 20, "초대거부", goStopRefuseColour));
    s.at(14, kind1Button(111, 21, "1:1 대화", goStopLobbyColour));
    s.at(16, frame(54, 20, Look::Mark, "귓말허용", goStopLobbyColour));
    s.at(17, kind1Button(54, 20, "귓말허용", goStopLobbyColour));
    s.at(19, frame(54, 20, Look::Mark, "귓말거부", goStopRefuseColour));
    s.at(20, kind1Button(54, 20, "귓말거부", goStopRefuseColour));
    s.at(22, kind1Button(14, 14, "+", goStopLobbyColour));
    s.at(24, kind1Button(14, 14, "-", goStopLobbyColour));
    s.at(26, kind1Button(111, 16, "전체 사용자", goStopLobbyColour));
    s.at(28, kind1Button(111, 16, "대기실 사용자", goStopLobbyColour));
    // Frames 30 and 31 match the size and captions of the buttons at 26 and 28, in the same order.
    s.at(30, {frame(111, 16, Look::Mark, "전체 사용자", goStopMarkColour), frame(111, 16, Look::Mark, "대기실 사용자", goStopMarkColour)});
    return s.done();
}

Asset goStopLobyRoomSprite()
{
    SpriteRows s("Sprite/lobyRoom.spr");
    // One pixel larger each way than the board's cell; with the column step of 171, 3 pixels stay
    // free between neighbours.
    s.at(0, frame(168, 61, Look::Panel, "", 0xE8D8C8));
    s.at(1, frame(14, 14, Look::Lock, "", goStopMarkColour));
    s.at(2, kind2Button(63, 25, "입장", goStopLobbyColour));
    s.at(5, kind2Button(63, 25, "방 만들기", 0x4A7A9A));
    s.at(8, frame(28, 32, Look::FaceSlot, "", 0xC8B8A0));
    s.at(9, frame(110, 20, Look::Tooltip, "", 0x3A302A));
    // Frame 10 + slot shows slot + 1, so frame 10 reads 1 and frame 24 reads 15.
    Frames numbers;
    for (int slot = 0; slot < 15; ++slot)
        numbers.push_back(frame(16, 14, Look::Digit, std::to_string(slot + 1), 0x4A2A2A));
    s.at(10, numbers);
    return s.done();
}

} // namespace

std::vector<Asset> goStopScreenAssets()
{
    // One look serves the four boards, so their cells and scroll bars move together when it
    // changes.
    const LobbyBoardLook look = goStopBoardLook();
    return {
        loginBoard("Velkor 고스톱"),
        goStopLobySprite(),
        goStopLobyRoomSprite(),
        board("Image/lobyBoard.img", 788, 572, "", 0x4A2E1F, lobbyRegions(look, false, false)),
        board("Image/lobyWideBoard.img", 788, 572, "", 0x4A2E1F, lobbyRegions(look, true, false)),
        board("Image/gostopLobyboard.img", 788, 572, "", 0x3F2F2A, lobbyRegions(look, false, true)),
        board("Image/gostopLobyWideBoard.img", 788, 572, "", 0x3F2F2A, lobbyRegions(look, true, true)),
    };
}

} // namespace mkassets
