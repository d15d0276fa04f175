/*
 * Builds the lists of sprite frames, board regions and tones that describe the placeholder files;
 * nothing is drawn or written to disk here. Sprite builders fill a SpriteRows at explicit frame
 * indices and hand over the finished Asset through done(), while board builders pass a list of
 * screen rectangles to board(). frameworkAssets() gathers the shared files and avatarAssets() the
 * character folder. Boards and sprites describe the same screens, so a button's rectangle on a
 * board and its frames in a sprite have to agree in size. The builders share no mutable state and
 * can be called in any order.
 */
#include "tools/mkassets/asset_catalogue.h"

#include "tools/mkassets/frame_rows.h"

#include <cstdio>

namespace mkassets {
namespace {

// Palette of the placeholder set.
constexpr unsigned popupButton = 0x4A6FA5;
constexpr unsigned channelColour = 0x3A6EA5;
constexpr unsigned lobbyColour = 0x2E7D4F;
constexpr unsigned windowColour = 0x7A4E9A;
constexpr unsigned scrollColour = 0x5A7A5A;
// Marks refusing or negative states across the sprites: the X icon, the 초대거부 and 귓말거부 switches and
// the 강퇴 button.
constexpr unsigned warnColour = 0xB03A2E;

// Pads the number to four digits, so "mFace" and 3 give "mFace0003.spr". The buffer holds 64 bytes
// and snprintf cuts off what does not fit, which is why callers put the folder in front of the
// result instead of passing it in the prefix.
std::string number4(const char* prefix, int n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04d.spr", prefix, n);
    return buf;
}

FrameSpec icon(const std::string& symbol, unsigned colour)
{
    return frame(PopupGeometry::iconSize, PopupGeometry::iconSize, Look::Icon, symbol, colour);
}

// Makes one 16 x 16 badge per level, with the level as its frame index. Four neighbouring levels
// share a tint: level 13 gives 13 / 4 = 3, the fourth colour. 32 levels use the eight tints
// exactly once; a larger count would start again at the first.
Frames badges(int count)
{
    static const unsigned tints[] = {0x8A8A8A, 0x4F8A3A, 0x3A7A8A, 0x3A4F9A, 0x7A3A9A, 0x9A3A5A, 0xB0702A, 0xB09A2A};
    Frames out;
    for (int level = 0; level < count; ++level)
        out.push_back(frame(16, 16, Look::Badge, std::to_string(level), tints[(level / 4) % 8]));
    return out;
}

Asset basicPopup()
{
    // Button kinds as the pages use them: 0 yes and 1 no (questions), 2 OK
    // (notices), 3 make and 4 cancel on the make-room form, 5 enter on the
    // secret-room form (whose second button cancels with kind 4). Icons 0
    // to 7 as the pages use them.
    SpriteRows s("Sprite/basicPopup.spr");
    // The nine slices take frames 0 to 8, so the buttons can start at 9. Each of the six kinds
    // then takes three frames: kind 5 starts at 9 + 15 = 24 and ends at 26, right before the icons
    // at 27.
    s.at(0, frameSlices(popupFormColour));
    const char* labels[] = {"예", "아니오", "확인", "확인", "취소", "입장"};
    for (int kind = 0; kind < 6; ++kind)
        s.at(9 + 3 * kind, kind2Button(PopupGeometry::buttonW, PopupGeometry::buttonH, labels[kind], popupButton));
    s.at(27, {icon("i", 0x3A6EA5), icon("?", 0x3A8A5A), icon("!", 0xC08A1A), icon("X", warnColour),
              icon("방", 0x2E7D4F), icon("열쇠", 0x7A5A2A), icon("공지", 0x5A5A9A), icon("초대", 0x9A3A7A)});
    return s.done();
}

Asset winButton()
{
    // Three scroll-bar groups (the lobby lists use 9, the normal-layout chat
    // 18), the waiting room's and the card table's capture buttons and the
    // capture hint.
    SpriteRows s("Sprite/WinButton.spr");
    // The scroll groups are nine frames apart, so changing the number of frames in a group would
    // shift it into the next one or leave a gap.
    s.at(0, scrollGroup(0x6A6A6A));
    s.at(9, scrollGroup(scrollColour));
    s.at(18, scrollGroup(0x4A6A8A));
    s.at(27, kind1Button(36, 25, "캡쳐", lobbyColour));
    // The card table's capture button (38-73 x 541-565).
    s.at(29, kind1Button(36, 25, "캡쳐", lobbyColour));
    s.at(31, frame(84, 14, Look::Tooltip, "화면 캡쳐 (F5)", 0xFFF4B0));
    return s.done();
}

// Frame index and level are the same number, 0 to 31, because the badges start at frame 0.
Asset playerLevel() { return SpriteRows("Sprite/playerLevel.spr").at(0, badges(32)).done(); }

// The default avatar: male parts 0 to 3, female 4 to 7, small faces and hair 8 to 11.
FrameSpec avatarPart(AvatarPartKind kind, bool female, const std::string& label, int shade);

// Frames follow the order face, hair, clothes, pants for each sex, so the female set starts at 4 *
// 1 = 4. The small face and hair pairs come after both full sets, male at 8 and female at 10.
Asset basicCharacter()
{
    SpriteRows s("Sprite/basicCharacter.spr");
    for (int sex = 0; sex < 2; ++sex) {
        bool female = sex == 1;
        s.at(4 * sex, {avatarPart(PartFace, female, "0", 0), avatarPart(PartHair, female, "0", 0),
                       avatarPart(PartClothes, female, "0", 0), avatarPart(PartPants, female, "0", 0)});
    }
    s.at(8, {avatarPart(PartSmallFace, false, "0", 0), avatarPart(PartSmallHair, false, "0", 0)});
    s.at(10, {avatarPart(PartSmallFace, true, "0", 0), avatarPart(PartSmallHair, true, "0", 0)});
    return s.done();
}

Asset channelSprite()
{
    SpriteRows s("Sprite/channel.spr");
    s.at(0, kind1Button(105, 20, "새로고침", channelColour));
    s.at(2, kind1Button(105, 20, "나가기", channelColour));
    s.at(4, kind2Button(105, 20, "소리 끄기", channelColour));
    s.at(7, kind2Button(105, 20, "소리 켜기", channelColour));
    // The channel board has no button region for 입장, so its rest look is a frame of its own here,
    // followed by the two frames of kind1Button at 11 and the full-channel look at 13.
    s.at(10, frame(63, 25, Look::ButtonNormal, "입장", channelColour));
    s.at(11, kind1Button(63, 25, "입장", channelColour));
    s.at(13, frame(63, 25, Look::ButtonDisabled, "만원", channelColour));
    // Left list lines: backgrounds, selected lines, then the pieces of the
    // user-count bar, and the line under the pointer last.
    s.at(14, {frame(237, 38, Look::Panel, "", 0xC8D8EC), frame(237, 38, Look::Panel, "", 0xC8D8EC)});
    s.at(16, {frame(237, 38, Look::Mark, "선택", 0xF0D060), frame(237, 38, Look::Mark, "선택", 0xF0D060),
              frame(237, 38, Look::Mark, "선택", 0xF0D060)});
    // As wide as the right-hand area of the channel board: 699 - 330 + 1 = 370.
    s.at(19, frame(370, 38, Look::Panel, "", 0xDCE6F2));
    const unsigned barColours[] = {0x3AA04A, 0xE0A020, 0xD03A2A};
    // Each bar style owns three consecutive frames, so style 2 starts at 26 and ends at 28, just
    // below the pointer line at 29. A fourth style would run into that frame.
    for (int style = 0; style < 3; ++style)
        s.at(20 + 3 * style, {frame(4, 8, Look::Panel, "", barColours[style]), frame(4, 8, Look::Panel, "", barColours[style]),
                              frame(4, 8, Look::Panel, "", barColours[style])});
    s.at(29, frame(237, 38, Look::Mark, "", 0xE8F0FF));
    return s.done();
}

Asset lobySprite()
{
    SpriteRows s("Sprite/loby.spr");
    // Forms of popup pages 7 (make a room) and 11 (secret-room password),
    // drawn where the page places its picture so that the edit controls
    // land on their fields.
    const int formW = 300;
    // The size given here must equal the form's size below, since the origin depends on it. With
    // 20 columns, 8 rows and 300 x 110 the origin is (244, 218), so the field at screen (273, 255)
    // lies at (29, 37) inside the form.
    Point make = popupPictureOrigin(20, 8, true, formW, 110);
    s.at(0, form(formW, 110, "", popupFormColour,
                 toLocal(make, {header(273, 236, 516, 252, "방 제목"), field(273, 255, 516, 270),
                                header(372, 283, 450, 298, "비밀번호"), field(453, 283, 516, 298),
                                header(250, 312, 304, 324, "인원"),
                                Region{307, 312, 367, 324, "5인방", RegionStyle::Area},
                                Region{418, 312, 478, 324, "6인방", RegionStyle::Area}}),
                 14));
    // One row fewer and a lower picture move this origin to (244, 228). The caption spanning 244
    // to 543 on screen then covers 0 to 299, the full width of the form.
    Point secret = popupPictureOrigin(20, 7, true, formW, 90);
    s.at(1, form(formW, 90, "", popupFormColour,
                 toLocal(secret, {header(244, 248, 543, 264, "비밀방 입니다. 비밀번호를 입력하세요."),
                                  header(290, 298, 366, 313, "비밀번호"), field(371, 298, 434, 313)}),
                 12));
    s.at(2, kind1Button(105, 20, "나가기", lobbyColour));
    s.at(4, kind1Button(105, 20, "채널 선택", lobbyColour));
    // The size repeats the 정보 보기 rectangle in lobbyRegions(): 556 to 666 is 111 pixels and 473 to
    // 493 is 21, both edges counted. Changing one without the other leaves the button's frames off
    // its place on the board.
    s.at(6, kind1Button(111, 21, "정보 보기", lobbyColour));
    s.at(8, frame(54, 20, Look::Mark, "초대허용", lobbyColour));
    s.at(9, kind1Button(54, 20, "초대허용", lobbyColour));
    s.at(11, frame(54, 20, Look::Mark, "초대거부", warnColour));
    s.at(12, kind1Button(54, 20, "초대거부", warnColour));
    s.at(14, kind1Button(111, 21, "1:1 대화", lobbyColour));
    s.at(16, frame(8, 8, Look::Check, "", warnColour));
    s.at(17, frame(54, 20, Look::Mark, "귓말허용", lobbyColour));
    // Each switch state takes three frames: one mark, then the two of its button. The refusing
    // state repeats the pattern three frames later, as with the invitation switch at 8 and 11.
    s.at(18, kind1Button(54, 20, "귓말허용", lobbyColour));
    s.at(20, frame(54, 20, Look::Mark, "귓말거부", warnColour));
    s.at(21, kind1Button(54, 20, "귓말거부", warnColour));
    s.at(23, kind1Button(14, 14, "+", lobbyColour));
    s.at(25, kind1Button(14, 14, "-", lobbyColour));
    s.at(27, kind1Button(111, 16, "전체 사용자", lobbyColour));
    s.at(29, kind1Button(111, 16, "대기실 사용자", lobbyColour));
    s.at(31, {frame(111, 16, Look::Mark, "전체 사용자", 0xF0D060), frame(111, 16, Look::Mark, "대기실 사용자", 0xF0D060)});
    return s.done();
}

Asset lobyRoomSprite()
{
    SpriteRows s("Sprite/lobyRoom.spr");
    // One pixel larger than cellWidth and the 60 used for a cell's height in lobbyRegions(),
    // because region edges are inclusive: 15 to 268 is 254 pixels and 90 to 150 is 61.
    s.at(0, frame(254, 61, Look::Panel, "", 0xCFE3D2));
    s.at(1, frame(14, 14, Look::Lock, "", 0xC08A1A));
    s.at(2, kind2Button(63, 25, "입장", lobbyColour));
    s.at(5, kind2Button(63, 25, "방 만들기", 0x4A7A9A));
    s.at(8, frame(30, 33, Look::FaceSlot, "", 0x9AB89E));
    s.at(9, frame(110, 20, Look::Tooltip, "", 0x303A30));
    Frames numbers;
    // Captions count from 1 while frames count from 0, so slot 0 shows "1" at frame 10 and slot 9
    // shows "10" at frame 19. Ten plates match the ten cells of the normal default board, two
    // columns by five rows.
    for (int slot = 0; slot < 10; ++slot)
        numbers.push_back(frame(16, 14, Look::Digit, std::to_string(slot + 1), 0x2A4A2A));
    s.at(10, numbers);
    return s.done();
}

Asset gameLobySprite()
{
    SpriteRows s("Sprite/gameLoby.spr");
    s.at(0, kind1Button(83, 21, "정보 보기", lobbyColour));
    // This button gets three frames where its neighbours get two: the game lobby boards draw rest
    // looks for 정보 보기, 초대 and 닫기, but have no region for 1:1 대화.
    s.at(2, kind2Button(69, 21, "1:1 대화", lobbyColour));
    s.at(5, kind1Button(69, 21, "초대", lobbyColour));
    s.at(7, kind1Button(105, 20, "닫기", lobbyColour));
    s.at(9, kind1Button(14, 14, "+", lobbyColour));
    s.at(11, kind1Button(14, 14, "-", lobbyColour));
    s.at(13, kind1Button(111, 16, "전체 사용자", lobbyColour));
    s.at(15, kind1Button(111, 16, "대기실 사용자", lobbyColour));
    s.at(17, {frame(111, 16, Look::Mark, "전체 사용자", 0xF0D060), frame(111, 16, Look::Mark, "대기실 사용자", 0xF0D060)});
    return s.done();
}

Asset userinfoSprite()
{
    SpriteRows s("Sprite/userinfo.spr");
    // Region coordinates are local to the 252 x 360 frame, so right edges stay at or below 251 and
    // bottom edges at or below 359.
    s.at(0, form(252, 360, "", 0xE4DCEC,
                 // The boxes the window writes into carry no caption: their
                 // texts run from edge to edge (the ID line ends at the top
                 // right corner of the information box).
                 {area(7, 15, 95, 181, "아바타"), area(108, 27, 125, 44), area(102, 22, 246, 186),
                  area(15, 223, 237, 274), header(18, 297, 100, 310, "찾을 아이디"), field(108, 297, 183, 309),
                  area(18, 323, 238, 348)}));
    s.at(1, kind2Button(105, 20, "강퇴", warnColour));
    s.at(4, kind2Button(105, 21, "1:1 대화", windowColour));
    s.at(7, kind2Button(37, 20, "찾기", windowColour));
    return s.done();
}

// My-info panel of the channel and waiting-room screens. The line boxes
// run a little past the lines' rectangles (right edge 783), whose texts end
// 2 or 4 pixels inside them.
std::vector<Region> myInfoRegions()
{
    // The first box encloses the panel and the rest lie inside it. The four text lines are 14
    // pixels apart, the last running from 64 to 75, within the outer bottom edge at 77. The square
    // added at the end is 16 x 16 pixels, the size of a level badge.
    std::vector<Region> r = {area(589, 5, 787, 77, ""), area(593, 8, 648, 72, ""), area(655, 6, 785, 17, "")};
    for (int i = 0; i < 4; ++i)
        r.push_back(area(655, 22 + 14 * i, 785, 33 + 14 * i, ""));
    r.push_back(area(659, 10, 674, 25));
    return r;
}

Asset channelBoard()
{
    std::vector<Region> r = {title(10, 10, 560, 70, "채널 선택"), area(79, 104, 315, 503, "채널 목록"),
                             area(330, 110, 699, 504, "서브 채널"), header(330, 90, 699, 108, "인원과 입장"),
                             button(561, 542, 665, 561, "새로고침"), button(669, 542, 773, 561, "나가기"),
                             area(364, 542, 468, 561, "소리")};
    for (const Region& m : myInfoRegions())
        r.push_back(m);
    return board("Image/channelBoard.img", 788, 572, "", 0x1E3A5F, r);
}

} // namespace

// Takes the title as a parameter so that clients can share one layout under their own names. It
// sits outside the unnamed namespace because the header declares it for other callers.
Asset loginBoard(const std::string& gameTitle)
{
    return board("Image/loginBoardInstall.img", 788, 572, gameTitle, 0x1E3A5F,
                 {title(0, 120, 787, 180, "로그인"),
                  header(0, 540, 787, 560, "서버에 연결하는 중에는 알림 창이 가운데에 나타납니다.")});
}

// Lists what the board shows beneath the widgets. The wide layout has three room rows instead of
// five and gives the freed height to the chat, so the cells, both scroll tracks and the chat top
// must change together. Values from the look shift the left part for each client; the user list
// and buttons on the right are fixed. Later regions are simply appended, with the my-info boxes
// last.
std::vector<Region> lobbyRegions(const LobbyBoardLook& look, bool wide, bool gameLobbyWindow)
{
    std::vector<Region> r = {title(10, 10, 560, 70, gameLobbyWindow ? "대기실 (게임 중)" : "대기실"),
                             header(15, 72, 525, 87, "방 목록")};
    const int rows = wide ? 3 : 5;
    for (int j = 0; j < rows * look.columns; ++j) {
        // Cells run left to right, then down. With the default look, cell 3 is in column 1, row 1:
        // left 15 + 257 = 272, top 90 + 64 = 154, right 525 and bottom 214.
        int left = look.cellX0 + (j % look.columns) * look.cellStepX;
        int top = 90 + 64 * (j / look.columns);
        r.push_back(area(left, top, left + look.cellWidth, top + 60));
    }
    // The track ends just below the last row of cells: three rows end at 90 + 128 + 60 = 278 and
    // five at 406.
    r.push_back(wide ? track(look.roomScrollLeft, 88, look.roomScrollLeft + 15, 281)
                     : track(look.roomScrollLeft, 88, look.roomScrollLeft + 15, 408));
    r.push_back(area(556, 81, 780, 102, ""));
    r.push_back(area(556, 103, 780, 124, ""));
    r.push_back(button(556, 126, 666, 141, "전체 사용자"));
    r.push_back(button(670, 126, 780, 141, "대기실 사용자"));
    r.push_back(header(566, 146, 594, 162, "등급"));
    r.push_back(header(596, 146, 680, 162, "아이디"));
    r.push_back(header(685, 146, 714, 162, "레벨"));
    r.push_back(header(716, 146, 756, 162, "위치"));
    r.push_back(area(562, 165, 758, 463));
    r.push_back(track(759, 150, 774, 463));
    const int chatTop = wide ? 297 : 422;
    // The chat box stops one pixel left of its scroll track, so moving chatScrollLeft moves both
    // and they never overlap.
    r.push_back(chatBox(34, chatTop, look.chatScrollLeft - 1, 540, 16, "채팅"));
    r.push_back(track(look.chatScrollLeft, wide ? 289 : 418, look.chatScrollLeft + 15, 538));
    r.push_back(field(look.chatField.left, 549, look.chatField.right, 561));
    const Region& b = look.layoutButton;
    // The sign shows the switch that is on offer: "-" on the wide board and "+" on the normal one.
    r.push_back(button(b.left, b.top, b.right, b.bottom, wide ? "-" : "+"));
    r.push_back(button(745, 505, 780, 529, "캡쳐"));
    // The two windows carry different buttons over the same strip. The game lobby has no switches
    // and no channel button, and its 정보 보기 is narrower, 83 pixels against 111, matching the
    // separate sprite sets.
    if (gameLobbyWindow) {
        r.push_back(button(556, 473, 638, 493, "정보 보기"));
        r.push_back(button(712, 473, 780, 493, "초대"));
        r.push_back(button(670, 542, 774, 561, "닫기"));
    } else {
        r.push_back(button(556, 473, 666, 493, "정보 보기"));
        r.push_back(button(670, 473, 780, 493, "1:1 대화"));
        r.push_back(button(561, 507, 614, 526, "귓말"));
        r.push_back(button(621, 507, 674, 526, "초대"));
        r.push_back(button(562, 542, 666, 561, "채널 선택"));
        r.push_back(button(670, 542, 774, 561, "나가기"));
    }
    for (const Region& m : myInfoRegions())
        r.push_back(m);
    return r;
}

namespace {

// The partner window's board, in its own 380 x 252 coordinates. The capture rectangle is 36 x 25,
// the size of the capture button frames in WinButton.spr.
Asset sayBoard()
{
    return board("Image/sayboard.img", 380, 252, "", 0x3A2E4F,
                 {chatBox(31, 19, 352, 194, 13, "1:1 대화"), track(353, 10, 368, 194), header(12, 204, 72, 217, "상대"),
                  // The state line: the partner's badge at its left edge, two
                  // pixels above its top, and the ID beside it.
                  area(75, 199, 329, 219, ""), button(332, 198, 367, 222, "캡쳐"), field(12, 228, 367, 240)});
}

// Size, hot spot and colour follow from the part kind. The kind indexes the table directly, so its
// rows must stay in the order of AvatarPartKind. Heights and hot spots join up: the face covers
// -44 to -16 around the draw point, the clothes -16 to 10 and the pants 10 to 32. The shade picks
// a colour by remainder and must not be negative, or the index would be too. Faces and accessories
// ignore it.
FrameSpec avatarPart(AvatarPartKind kind, bool female, const std::string& label, int shade)
{
    static const int sizes[][4] = {
        // width, height, hot x, hot y: parts stack around the draw point,
        // which is the avatar's centre line, 50 pixels below the top of the hair.
        {26, 28, 13, 44},   // face
        {30, 14, 15, 50},   // hair
        {40, 26, 20, 16},   // clothes
        {30, 22, 15, -10},  // pants
        {24, 8, 12, 36},    // accessory (glasses)
        {20, 22, 10, 24},   // small face
        {22, 10, 11, 28},   // small hair
    };
    const int* s = sizes[kind];
    static const unsigned hair[] = {0x3A2A1A, 0x7A4A1A, 0xC8A040, 0x1A1A1A, 0x8A2A1A, 0x5A5A7A};
    static const unsigned cloth[] = {0x3A6EA5, 0xB03A2E, 0x2E7D4F, 0x7A4E9A, 0xC08A1A, 0x4A4A4A};
    unsigned colour = 0;
    switch (kind) {
    case PartFace:
    case PartSmallFace: colour = female ? 0xF4D0B8 : 0xE8C0A0; break;
    case PartHair:
    case PartSmallHair: colour = hair[shade % 6]; break;
    case PartClothes: colour = cloth[shade % 6]; break;
    // The shift by three keeps clothes and pants of the same code apart in colour: code 0 takes
    // cloth[0] for the clothes and cloth[3] for the pants.
    case PartPants: colour = cloth[(shade + 3) % 6]; break;
    case PartAccessory: colour = 0x202020; break;
    }
    FrameSpec f = frame(s[0], s[1], Look::AvatarPart, label, colour);
    f.hotX = s[2];
    f.hotY = s[3];
    f.variant = kind;
    return f;
}

} // namespace

// Centres the page on the screen, then the picture on the page, in whole-pixel division. With
// buttons, their height plus 4 pixels is taken off the rows before centring, which lifts the
// picture by 13: for 20 x 8 and 300 x 110 the top is 218 instead of 231. The form builders
// subtract this point from screen coordinates, so a change in the popup's layout has to be
// repeated here.
Point popupPictureOrigin(int columns, int rows, bool withButtons, int w, int h)
{
    using G = PopupGeometry;
    const int pageW = columns * G::sliceW + 2 * G::sliceW;
    const int pageH = rows * G::rowH + 2 * G::cornerH;
    const int x = G::screenW / 2 - pageW / 2;
    const int y = G::screenH / 2 - pageH / 2;
    Point p;
    p.x = x + pageW / 2 - w / 2;
    p.y = withButtons ? y + G::cornerH + (rows * G::rowH - G::buttonH - 4) / 2 - h / 2
                      : y + G::cornerH + rows * G::rowH / 2 - h / 2;
    return p;
}

// Passing {} to lobbyRegions() selects the default LobbyBoardLook. Each of the two windows gets a
// normal and a wide board from that same look, so only the two flags differ between the four
// calls.
std::vector<Asset> frameworkAssets()
{
    return {
        tone("Sound/Button.wav", 880, 70),
        tone("Sound/ButtonOn.wav", 1320, 40),
        tone("Sound/myOrder.wav", 660, 260),
        basicPopup(),
        winButton(),
        playerLevel(),
        basicCharacter(),
        lobyRoomSprite(),
        gameLobySprite(),
        userinfoSprite(),
        channelSprite(),
        lobySprite(),
        loginBoard("Velkor 포커"),
        channelBoard(),
        board("Image/lobyBoard.img", 788, 572, "", 0x1F4A2E, lobbyRegions({}, false, false)),
        board("Image/lobyWideBoard.img", 788, 572, "", 0x1F4A2E, lobbyRegions({}, true, false)),
        board("Image/pokerLobyBoard.img", 788, 572, "", 0x2A3F2A, lobbyRegions({}, false, true)),
        board("Image/pokerLobyWideboard.img", 788, 572, "", 0x2A3F2A, lobbyRegions({}, true, true)),
        sayBoard(),
    };
}

// Produces 55 files per sex: four for each of 12 numbers, five accessories, one of clothes and one
// of pants. The push order inside the loops is what gives every frame its index, so the variant or
// code loop must stay outside the body loop.
std::vector<Asset> avatarAssets()
{
    const std::string dir = "../VelkorCharacter/";
    std::vector<Asset> out;
    for (int sex = 0; sex < 2; ++sex) {
        const bool female = sex == 1;
        const char m = female ? 'f' : 'm';
        const std::string big(1, m);
        // Small parts have a prefix of their own, giving names such as "sMFace0001.spr" beside
        // "mFace0001.spr".
        const std::string small = female ? "sF" : "sM";
        for (int n = 1; n <= avatarFileNumbers; ++n) {
            // Face frame = body + 3 x variant - 4 for bodies 1 to 3; hair frame = variant - 1.
            SpriteRows face(dir + number4((big + "Face").c_str(), n));
            SpriteRows smallFace(dir + number4((small + "Face").c_str(), n));
            Frames faces, smallFaces;
            for (int variant = 1; variant <= avatarVariants; ++variant)
                for (int body = 1; body <= 3; ++body) {
                    // Variant 2 with body 1 lands at frame 1 + 6 - 4 = 3. The label shows file
                    // number and variant but not the body, so the three body frames of a variant
                    // look alike.
                    std::string label = std::to_string(n) + "-" + std::to_string(variant);
                    faces.push_back(avatarPart(PartFace, female, label, n));
                    smallFaces.push_back(avatarPart(PartSmallFace, female, std::to_string(n), n));
                }
            out.push_back(face.at(0, faces).done());
            out.push_back(smallFace.at(0, smallFaces).done());
            SpriteRows hair(dir + number4((big + "Hair").c_str(), n));
            SpriteRows smallHair(dir + number4((small + "Hair").c_str(), n));
            Frames hairs, smallHairs;
            for (int variant = 1; variant <= avatarVariants; ++variant) {
                // Adding the variant to the file number gives neighbouring variants different hair
                // colours; file 5 takes colours 0, 1 and 2 after the remainder by six.
                hairs.push_back(avatarPart(PartHair, female, std::to_string(n), n + variant));
                smallHairs.push_back(avatarPart(PartSmallHair, female, "", n + variant));
            }
            out.push_back(hair.at(0, hairs).done());
            out.push_back(smallHair.at(0, smallHairs).done());
        }
        for (int n = 1; n <= avatarAccessoryNumbers; ++n) {
            Frames accs;
            for (int variant = 1; variant <= avatarVariants; ++variant)
                accs.push_back(avatarPart(PartAccessory, female, "", n));
            out.push_back(SpriteRows(dir + number4((big + "Acc").c_str(), n)).at(0, accs).done());
        }
        // Clothes and pants frame = body + 3 x code - 1.
        Frames shirts, pants;
        // Codes start at 0 here, unlike the variants: code 4 with body 2 is frame 2 + 12 - 1 = 13.
        // Ten codes and three bodies make 30 frames in each of the two files.
        for (int code = 0; code < avatarClothesCodes; ++code)
            for (int body = 1; body <= 3; ++body) {
                shirts.push_back(avatarPart(PartClothes, female, std::to_string(code), code));
                pants.push_back(avatarPart(PartPants, female, std::to_string(code), code));
            }
        out.push_back(SpriteRows(dir + big + "Shirts.spr").at(0, shirts).done());
        out.push_back(SpriteRows(dir + big + "Pants.spr").at(0, pants).done());
    }
    return out;
}

} // namespace mkassets
