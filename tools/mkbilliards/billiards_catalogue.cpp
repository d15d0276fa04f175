/*
 * Describes the pictures, textures and sounds of a billiards program as plain data; nothing is
 * painted or written here. Small helpers make frames, set them as pieces at fixed pixel positions
 * and wrap them into a picture: a strip takes its size from its pieces, a board has a given size
 * and labelled regions. The public functions collect these descriptions into lists, built afresh
 * on each call with no shared state. Positions and sizes are the part to change with care, since
 * several are tied to where the program writes its own text.
 */
#include "tools/mkbilliards/billiards_catalogue.h"

#include "platform/compiler/false_alarms.h"

#include <algorithm>

namespace mkbilliards {

using mkassets::FrameSpec;
using mkassets::Look;
using mkassets::Region;
using mkassets::RegionStyle;

namespace {

// Fields that are not set here, such as the hot spot, keep the values FrameSpec starts with.
FrameSpec frame(int w, int h, Look look, const std::string& label, unsigned colour, int variant = 0)
{
    FrameSpec f;
    f.width = w;
    f.height = h;
    f.look = look;
    f.label = label;
    f.colour = colour;
    f.variant = variant;
    return f;
}

// A button's row of three frames (normal, under the mouse, held down) at (x, y).
void buttonRow(std::vector<Piece>& out, int x, int y, int w, int h, const std::string& label, unsigned colour)
{
    // The order of the looks fixes the columns: a button 80 wide at x 0 has its normal frame at 0,
    // the hover frame at 80 and the pressed one at 160.
    const Look looks[3] = {Look::ButtonNormal, Look::ButtonHover, Look::ButtonPressed};
    for (int k = 0; k < 3; ++k) {
        out.push_back({x + k * w, y, frame(w, h, looks[k], label, colour)});
    }
}

// Digits 0..9 of w x h at (x + step d, y).
void digits(std::vector<Piece>& out, int x, int y, int w, int h, int step, unsigned colour)
{
    // The step is separate from the width, so digits could be spaced apart; the calls below pass
    // the same value for both, and a row of 11-pixel digits is 110 wide without gaps.
    for (int d = 0; d < 10; ++d) {
        out.push_back({x + step * d, y, frame(w, h, Look::Digit, std::to_string(d), colour)});
    }
}

// A masked pair: the image at (ix, iy) and its mask at (mx, my).
void maskedPair(std::vector<Piece>& out, int ix, int iy, int mx, int my, const FrameSpec& f)
{
    // Both pieces take the same frame, so the mask has exactly the image's size and outline; only
    // the mode tells them apart. A change to one must reach the other.
    out.push_back({ix, iy, f, PieceMode::Image});
    out.push_back({mx, my, f, PieceMode::Mask});
}

// Turns a position and size into a Region, whose right and bottom edges are inclusive, hence the -
// 1: area(14, 5, 68, 21) covers x 14 to 81 and y 5 to 25.
Region area(int left, int top, int width, int height, const std::string& label,
            RegionStyle style = RegionStyle::Area)
{
    return Region{left, top, left + width - 1, top + height - 1, label, style};
}

// The size is the caller's and does not grow with the content. Pieces start empty; callers that
// need some, such as caption, add them to the returned picture.
PictureSpec board(const std::string& file, int w, int h, unsigned background, const std::string& title,
                  std::vector<Region> regions = {})
{
    PictureSpec p;
    p.file = file;
    p.width = w;
    p.height = h;
    p.background = background;
    p.title = title;
    p.regions = std::move(regions);
    return p;
}

// A strip picture whose size is the union of its pieces.
PictureSpec strip(const std::string& file, std::vector<Piece> pieces, unsigned background = 0x000000)
{
    PictureSpec p;
    p.file = file;
    p.background = background;
    // Only right and bottom edges are measured, so positions are taken from the origin (0, 0) and
    // gaps between pieces count towards the size. Pieces at x 0 and 29, each 29 x 5, give a
    // picture of 58 x 5.
    for (const Piece& piece : pieces) {
        p.width = std::max(p.width, piece.x + piece.frame.width);
        p.height = std::max(p.height, piece.y + piece.frame.height);
    }
    // The move must come after the loop, which still reads the sizes from the vector.
    p.pieces = std::move(pieces);
    return p;
}

// One row of a button strip. There is no x because each row starts at the left edge; w and h are
// the size of a single frame, not of the row of three.
struct StripButton {
    int y, w, h;
    const char* label;
};

// Rows are placed by their own y, not by their place in the list, and may differ in width. The
// strip is three times as wide as its widest button, and narrower rows leave background to their
// right.
PictureSpec buttonStrip(const std::string& file, const std::vector<StripButton>& buttons, unsigned colour)
{
    std::vector<Piece> pieces;
    for (const StripButton& b : buttons) {
        buttonRow(pieces, 0, b.y, b.w, b.h, b.label, colour);
    }
    return strip(file, std::move(pieces));
}

// A skin button's frames: three (normal, under the mouse, pressed) per group, side by side.
PictureSpec skinStrip(const std::string& file, int w, int h, const std::string& label, unsigned colour)
{
    std::vector<Piece> pieces;
    buttonRow(pieces, 0, 0, w, h, label, colour);
    return strip(file, std::move(pieces));
}

// The waiting room's room cells: empty, waiting and playing, each plain and under the mouse.
PictureSpec roomCells()
{
    // Each state takes two neighbouring cells, plain first, so state s starts at x 324 s: the
    // playing room is at 648 and 810. The whole strip is 972 x 50.
    std::vector<Piece> pieces;
    const struct {
        const char* label;
        unsigned colour;
    } states[3] = {{"빈 방", 0x34506A}, {"대기중", 0x2E6A3A}, {"게임중", 0x7A3A2A}};
    for (int s = 0; s < 3; ++s) {
        pieces.push_back({162 * (2 * s), 0, frame(162, 50, Look::Mark, states[s].label, states[s].colour)});
        // Adds 0x20 to each colour channel for a lighter cell: 0x34506A becomes 0x54708A. The base
        // colours stay well below 0xE0 a channel; a higher one would carry into its neighbour.
        pieces.push_back({162 * (2 * s + 1), 0, frame(162, 50, Look::Mark, states[s].label, states[s].colour + 0x202020)});
    }
    return strip("groom.pvk", std::move(pieces));
}

// The framed message box's pieces: corners, edges and middles, and the
// taller bottom of a box with buttons.
PictureSpec messageBoxPieces()
{
    // The last argument numbers the nine slices row by row, 0 at the top left and 8 at the bottom
    // right. The right column starts at x 37 although the middle ends at 35, so column 36 stays
    // empty. The tall bottom row at y 75 uses 6 to 8 again with a height of 70, which makes the
    // picture 67 x 145.
    const unsigned c = 0x283C5A;
    std::vector<Piece> pieces = {
        {0, 0, frame(30, 30, Look::Slice, "", c, 0)},  {30, 0, frame(6, 30, Look::Slice, "", c, 1)},
        {37, 0, frame(30, 30, Look::Slice, "", c, 2)}, {0, 30, frame(30, 15, Look::Slice, "", c, 3)},
        {30, 30, frame(6, 15, Look::Slice, "", c, 4)}, {37, 30, frame(30, 15, Look::Slice, "", c, 5)},
        {0, 45, frame(30, 30, Look::Slice, "", c, 6)}, {30, 45, frame(6, 30, Look::Slice, "", c, 7)},
        {37, 45, frame(30, 30, Look::Slice, "", c, 8)}, {0, 75, frame(30, 70, Look::Slice, "", c, 6)},
        {30, 75, frame(6, 70, Look::Slice, "", c, 7)}, {37, 75, frame(30, 70, Look::Slice, "", c, 8)},
    };
    return strip("msgbox2.pvk", std::move(pieces));
}

// The caption bar and, below it, the label of each game type. The bar
// carries the program's name in the one free place: the room texts start at
// x 56, the game type's label covers 329 .. 464, the recording mark starts
// at 579 and the buttons at 670.
PictureSpec caption(const std::string& file, unsigned colour)
{
    // The width comes from the label row, 6 * 136 = 816. The bar itself is 800 wide, so the last
    // 16 pixels beside it remain background.
    PictureSpec p = board(file, 816, 44, 0x000000, "");
    p.pieces.push_back({0, 0, frame(800, 22, Look::Panel, "", colour)});
    // Covers x 470 to 569, between the label's end at 464 and the recording mark at 579. A longer
    // name needs a smaller text rather than a wider piece.
    p.pieces.push_back({470, 0, frame(100, 22, Look::Panel, "Tovacue", colour)});
    const char* labels[6] = {"3구", "4구", "15볼", "9볼", "프리 포켓", "3구 겜블"};
    for (int g = 0; g < 6; ++g) {
        // The array index is the game type's column: entry 4 lies at x 544. Reordering the labels
        // would put a wrong name under a type.
        p.pieces.push_back({136 * g, 22, frame(136, 22, Look::Mark, labels[g], colour)});
    }
    return p;
}

// A help page strip: four pages of 273 x 377, page k at x = 274 k.
PictureSpec helpPages(const std::string& file, const std::string& game)
{
    std::vector<Piece> pieces;
    const char* topics[4] = {"규칙", "조작", "점수", "단축키"};
    for (int k = 0; k < 4; ++k) {
        // Pages are 273 wide but 274 apart, which leaves one empty column between them. The fourth
        // starts at 822 and the strip ends at 1095.
        pieces.push_back({274 * k, 0, frame(273, 377, Look::Panel, game + " 도움말 " + std::to_string(k + 1) + " " + topics[k], 0x24405C)});
    }
    return strip(file, std::move(pieces));
}

// The score panel's window: the panel writes every text itself (names and
// levels at y 13, the second line at y 30, the clock on the left), so the
// picture only frames the players' name lines (130 wide at x 89, step 168),
// without labels.
PictureSpec scorePanelWindow(const std::string& file)
{
    PictureSpec p = board(file, 800, 100, 0x1E2A36, "");
    for (int i = 0; i < 4; ++i) {
        // The four lines start at x 89, 257, 425 and 593; the last ends at 722, inside the 800 of
        // the window.
        p.regions.push_back(area(89 + 168 * i, 13, 130, 16, ""));
    }
    return p;
}

// The table's help panel (drawn at the right of the table while F1 has it
// on): every key and mouse movement the table answers, a key cap and what
// it does on each row.
PictureSpec tableHelpPanel()
{
    PictureSpec p = board("3dhelp.pvk", 297, 470, 0x18283A, "",
                          {area(10, 8, 277, 24, "도움말 (F1로 닫기)", RegionStyle::Header)});
    const struct {
        const char* key;
        const char* what;
    } rows[] = {
        {"마우스", "조준 방향 돌리기"},
        {"Ctrl + 당기기", "당겼다 밀어 올리면 샷"},
        {"왼쪽 끌기", "당점 옮기기 (공의 회전)"},
        {"Esc", "커서 풀기 / 잡기 (버튼 누르기)"},
        {"Tab", "시점 바꾸기"},
        {"휠", "가까이 / 멀리"},
        {"오른쪽 끌기", "가까이 / 멀리"},
        {"F1", "이 도움말 켜기 / 끄기"},
        {"F4", "대화 보이기 / 숨기기"},
        {"F5", "배경 음악 켜기 / 끄기"},
        {"F6", "효과음 켜기 / 끄기"},
        {"F11", "리플레이 (게임 밖에서)"},
        {"F12", "샷 녹화 시작 / 끝"},
        {"` (1 왼쪽 키)", "공 옮겨 놓기 (연습)"},
    };
    // Rows are 24 high and 29 apart, so 5 pixels separate them. The fourteen rows end at y 440;
    // one more would end at 469, the panel's last line, and a sixteenth would need a taller
    // picture.
    int y = 40;
    for (const auto& r : rows) {
        p.regions.push_back(area(10, y, 96, 24, r.key, RegionStyle::Button));
        p.regions.push_back(area(110, y, 180, 24, r.what, RegionStyle::Header));
        y += 29;
    }
    return p;
}

// The user information window: a label left of each value the window
// writes from x 117 (one row every 22 pixels from y 71).
PictureSpec userInfoBoard(const std::string& file, int height, const std::vector<std::string>& labels)
{
    PictureSpec p = board(file, 282, height, 0x1E3A50, "", {area(0, 0, 282, 36, "사용자 정보", RegionStyle::Header)});
    // Labels are 18 high and start 3 pixels above the values' first row at y 71, with the same
    // step of 22, so the n-th label always faces the n-th value. They end at x 107, short of the
    // values at 117.
    int y = 68;
    for (const std::string& label : labels) {
        p.regions.push_back(area(12, y, 96, 18, label + " :", RegionStyle::Header));
        y += 22;
    }
    return p;
}

} // namespace

// Builds the list from top to bottom. The inner blocks give each strip its own pieces vector, so
// one that has been moved from cannot be filled again by mistake.
std::vector<PictureSpec> billiardsPictures()
{
    std::vector<PictureSpec> out;

    // The view's screens and pictures.
    out.push_back(board("waitmain.pvk", 800, 600, 0x1C3A2C, "",
                        {area(0, 22, 800, 30, "당구 대기실", RegionStyle::Header), area(43, 66, 502, 330, "방 목록"),
                         area(566, 61, 177, 336, "사용자"), area(566, 43, 177, 16, "사용자 목록", RegionStyle::Header), area(137, 463, 362, 98, "대화"),
                         area(138, 566, 362, 16, "", RegionStyle::Field), area(534, 566, 126, 16, "", RegionStyle::Field),
                         area(745, 80, 17, 298, "", RegionStyle::Track)}));
    out.push_back(skinStrip("killuser.pvk", 80, 35, "강퇴", 0x8A3030));
    out.push_back(tableHelpPanel());
    out.push_back(board("timer.pvk", 100, 30, 0x303030, "", {area(0, 0, 100, 30, "타이머", RegionStyle::Header)}));
    {
        PictureSpec p = board("hitball.pvk", 91, 91, 0x000000, "");
        p.pieces.push_back({0, 0, frame(91, 91, Look::Icon, "", 0xE8E8E8)});
        out.push_back(p);
    }
    // The list's title is the waiting room's, above the list: the rows start at its top.
    out.push_back(board("ulistbg.pvk", 177, 336, 0x203848, ""));
    {
        std::vector<Piece> pieces;
        maskedPair(pieces, 0, 0, 29, 0, frame(29, 5, Look::Panel, "", 0x40C0FF));
        out.push_back(strip("3d.pvk", std::move(pieces)));
    }
    {
        // Two pairs side by side: the outline's image and mask fill x 0 to 57, the bar's 58 to 79.
        // All four pieces are 490 high, so the picture is 80 x 490.
        std::vector<Piece> pieces;
        maskedPair(pieces, 0, 0, 29, 0, frame(29, 490, Look::Outline, "", 0xD0D0D0, 3));
        maskedPair(pieces, 58, 0, 69, 0, frame(11, 490, Look::Panel, "", 0xE04020));
        out.push_back(strip("power.pvk", std::move(pieces)));
    }
    // The counter "%3d /%3d" is written at (20, 10) into a dark well; the
    // buttons from x 85 say the rest.
    out.push_back(board("playbg.pvk", 286, 30, 0x202830, "", {area(14, 5, 68, 21, "", RegionStyle::Well)}));
    out.push_back(roomCells());
    {
        std::vector<Piece> pieces;
        for (int i = 0; i < 12; ++i) {
            // Images run along y 0 with each mask 16 below its image. The colour repeats after six
            // badges, so 0 and 6 differ only in their number; the largest step gives 0x80B0A0,
            // with no channel overflowing.
            maskedPair(pieces, 16 * i, 0, 16 * i, 16, frame(16, 16, Look::Badge, std::to_string(i), 0x3060A0 + 0x101000 * unsigned(i % 6)));
        }
        out.push_back(strip("visitlevel.pvk", std::move(pieces)));
    }
    {
        std::vector<Piece> pieces;
        digits(pieces, 0, 0, 11, 12, 11, 0x404040);
        // Unlike the other pairs, image and mask are not neighbours: both images come first, at x
        // 0 and 19, then both masks in the same order at 38 and 57. Row 12 is left empty below the
        // digits.
        maskedPair(pieces, 0, 13, 38, 13, frame(19, 17, Look::Lock, "", 0x60C060));
        maskedPair(pieces, 19, 13, 57, 13, frame(19, 17, Look::Lock, "", 0xE0B040));
        out.push_back(strip("waitnum.pvk", std::move(pieces)));
    }
    {
        // The track, then the thumb over its mask.
        std::vector<Piece> pieces = {{0, 0, frame(17, 298, Look::Slice, "", 0x1C381C, 4)}};
        // The thumb stands to the right of the track, image above mask. The track piece's 17 x 298
        // equals the track region of waitmain.pvk, so the two sizes belong together.
        maskedPair(pieces, 17, 0, 17, 48, frame(17, 48, Look::Thumb, "", 0x70A070));
        out.push_back(strip("scroll.pvk", std::move(pieces)));
    }
    // The list is not in order of position, but the rows fill y 0 to 453 without gap or overlap. A
    // change of one height therefore means moving the rows below it.
    out.push_back(buttonStrip("waitbtn.pvk",
                              {{397, 17, 19, "▲"},
                               {416, 17, 19, "▼"},
                               {314, 54, 32, "위로"},
                               {346, 54, 32, "아래로"},
                               {192, 48, 48, "나가기"},
                               {48, 48, 48, "순위"},
                               {0, 48, 48, "게시판"},
                               {96, 48, 48, "도움말"},
                               {240, 74, 74, "방만들기"},
                               {144, 48, 48, "이벤트"},
                               {435, 29, 19, "전체"},
                               {378, 29, 19, "귓말"}},
                              0x3A5A7A));
    // Sixteen rows stacked without gaps, 450 high. The widest buttons are 61, so the strip is 183
    // wide.
    out.push_back(buttonStrip("gamebtn.pvk",
                              {{0, 40, 40, "시작"},
                               {40, 40, 40, "신청"},
                               {80, 40, 40, "취소"},
                               {120, 40, 40, "포기"},
                               {160, 50, 26, "포기 켬"},
                               {186, 50, 26, "포기 끔"},
                               // 4 is shown once leaving is reserved: a click cancels it.
                               {212, 50, 26, "예약 취소"},
                               {238, 50, 26, "나가기"},
                               {264, 24, 15, "◀"},
                               {279, 24, 15, "▶"},
                               {294, 61, 30, "옵션 켬"},
                               {324, 61, 30, "옵션 끔"},
                               // 10 asks for team B (1), 9 for team A (0).
                               {354, 51, 30, "B 편"},
                               {384, 51, 30, "A 편"},
                               {414, 28, 18, "귓말"},
                               {432, 28, 18, "전체"}},
                              0x4A6A3A));
    out.push_back(buttonStrip("playbtn.pvk",
                              {{0, 23, 22, "|<"},
                               {22, 23, 22, "<"},
                               {44, 23, 22, "▶"},
                               {66, 23, 22, "■"},
                               {88, 23, 22, ">"},
                               {110, 23, 22, ">|"},
                               {132, 37, 22, "저장"},
                               {154, 37, 22, "열기"}},
                              0x505A6A));

    // The painted message boxes.
    out.push_back(board("msgbox.pvk", 265, 117, 0x2C2C44, "", {area(10, 10, 245, 97, "알림")}));
    out.push_back(messageBoxPieces());
    // The refusing button is the upper row here, while passwdbt.pvk has the confirming one on top.
    // The rows of the two strips cannot be exchanged.
    out.push_back(buttonStrip("msgboxbt.pvk", {{0, 44, 43, "아니오"}, {43, 44, 43, "예"}}, 0x405C84));
    out.push_back(board("notice.pvk", 279, 324, 0x22324A, "공지", {area(14, 120, 251, 180, "오늘의 알림")}));

    // The caption bar.
    out.push_back(caption("title.pvk", 0x20304A));
    // The same layout as title.pvk in another colour, so positions found for one caption hold for
    // the other.
    out.push_back(caption("title_tn.pvk", 0x4A2030));
    out.push_back(buttonStrip("titlebtn.pvk",
                              {{0, 25, 22, "_"}, {22, 25, 22, "□"}, {44, 25, 22, "▣"}, {66, 25, 22, "X"}, {88, 25, 22, "?"}},
                              0x304860));
    {
        PictureSpec p = board("rec.pvk", 77, 22, 0x000000, "");
        p.pieces.push_back({0, 0, frame(77, 22, Look::Mark, "● 녹화", 0xA02020)});
        out.push_back(p);
    }

    // The dialogs.
    out.push_back(board("intro.pvk", 400, 270, 0x14301E, "Tovacue", {area(40, 150, 320, 60, "3D 당구", RegionStyle::Header)}));
    // The three help strips differ only in the game's name; page positions are the same in all of
    // them.
    out.push_back(helpPages("help.pvk", "3구 겜블"));
    out.push_back(helpPages("help2.pvk", "캐롬"));
    out.push_back(helpPages("helpfp.pvk", "프리 포켓"));
    out.push_back(board("help1.pvk", 310, 490, 0x1A2C40, "", {area(0, 0, 310, 40, "도움말", RegionStyle::Header)}));
    {
        // The close button's three frames fill the top 32 lines, and the tabs, with a single frame
        // each, start right below. The tabs set the width: 4 * 40 = 160.
        std::vector<Piece> pieces;
        buttonRow(pieces, 0, 0, 32, 32, "닫기", 0x804040);
        const char* tabs[4] = {"1", "2", "3", "4"};
        for (int k = 0; k < 4; ++k) {
            pieces.push_back({40 * k, 32, frame(40, 40, Look::Mark, tabs[k], 0x305080)});
        }
        out.push_back(strip("helpb.pvk", std::move(pieces)));
    }
    // Each heading sits just above its field: the title's ends at y 85 with the field at 88, the
    // password's at 173 with the field at 177.
    out.push_back(board("newroom.pvk", 247, 272, 0x1E3A50, "",
                        {area(0, 0, 247, 40, "방 만들기", RegionStyle::Header), area(56, 88, 160, 14, "", RegionStyle::Field),
                         area(111, 177, 53, 14, "", RegionStyle::Field), area(20, 72, 200, 14, "방 제목", RegionStyle::Header),
                         area(20, 160, 200, 14, "비밀번호", RegionStyle::Header)}));
    out.push_back(buttonStrip("newroombt.pvk",
                              {{0, 36, 36, "비밀"}, {36, 36, 36, "공개"}, {72, 42, 42, "취소"}, {114, 42, 42, "만들기"}},
                              0x3A6A8A));
    out.push_back(board("passwdbg.pvk", 247, 167, 0x1E3A50, "",
                        {area(0, 0, 247, 36, "비밀번호", RegionStyle::Header), area(100, 57, 52, 15, "", RegionStyle::Field)}));
    out.push_back(buttonStrip("passwdbt.pvk", {{0, 44, 43, "확인"}, {43, 44, 43, "취소"}}, 0x3A6A8A));
    out.push_back(board("rinfobg.pvk", 247, 300, 0x1E3A50, "",
                        {area(0, 0, 247, 36, "방 정보", RegionStyle::Header), area(20, 120, 207, 100, "참가자")}));
    out.push_back(skinStrip("rinfobtn.pvk", 42, 42, "닫기", 0x3A6A8A));
    out.push_back(userInfoBoard("infobg.pvk", 273, {"아이디", "점수", "레벨", "평균", "위치"}));
    // The taller window does not simply append rows: two labels are inserted after the level,
    // which moves the average from row 3 to row 5.
    out.push_back(userInfoBoard("infobg2.pvk", 363, {"아이디", "점수", "레벨", "전적", "최고점", "평균", "위치"}));
    {
        std::vector<Piece> pieces;
        digits(pieces, 0, 0, 11, 12, 11, 0x303050);
        out.push_back(strip("infoNum.pvk", std::move(pieces)));
    }
    out.push_back(skinStrip("infobtn.pvk", 42, 42, "확인", 0x3A6A8A));

    // The score panel.
    {
        std::vector<Piece> pieces;
        // A row for each colour and a column for each number from 1 to 4, so number 3 in the
        // second colour is at (30, 32). The ready mark follows at y 128, right after four rows of
        // 32.
        const unsigned looks[4] = {0x3060C0, 0xC03030, 0x30A040, 0xC0A030};
        for (int e = 0; e < 4; ++e) {
            for (int i = 0; i < 4; ++i) {
                pieces.push_back({15 * i, 32 * e, frame(15, 32, Look::Badge, std::to_string(i + 1), looks[e])});
            }
        }
        pieces.push_back({0, 128, frame(93, 18, Look::Mark, "준비", 0x30A040)});
        out.push_back(strip("BkUser.pvk", std::move(pieces)));
    }
    out.push_back(scorePanelWindow("gwindow1.pvk"));
    out.push_back(scorePanelWindow("gwindow2.pvk"));
    {
        std::vector<Piece> pieces;
        digits(pieces, 0, 0, 17, 20, 17, 0x202020);
        digits(pieces, 0, 21, 10, 14, 10, 0x303030);
        const unsigned bars[4] = {0xE0C020, 0x20C0E0, 0xE04040, 0x40E040};
        for (int e = 0; e < 4; ++e) {
            pieces.push_back({0, 29 + 6 * e, frame(153, 6, Look::Panel, "", bars[e])});
        }
        out.push_back(strip("number.pvk", std::move(pieces)));
    }
    {
        std::vector<Piece> pieces = {{0, 0, frame(42, 28, Look::Mark, "∞", 0x404040)},
                                     {0, 28, frame(42, 28, Look::Mark, "30분", 0x405070)},
                                     {0, 56, frame(42, 28, Look::Mark, "60분", 0x705040)}};
        out.push_back(strip("gtime.pvk", std::move(pieces)));
    }
    return out;
}

namespace {

// Leaves colour and label at their initial values; surface sets them for the kind that uses them
// here.
TextureSpec texture(const std::string& file, TextureKind kind, int w, int h, int variant = 0)
{
    TextureSpec t;
    t.file = file;
    t.kind = kind;
    t.width = w;
    t.height = h;
    t.variant = variant;
    return t;
}

TextureSpec surface(const std::string& file, int w, int h, unsigned colour, const std::string& label)
{
    TextureSpec t = texture(file, TextureKind::Surface, w, h);
    t.colour = colour;
    t.label = label;
    return t;
}

} // namespace

std::vector<TextureSpec> billiardsTextures()
{
    std::vector<TextureSpec> out;
    // File names count from 1 and variants from 0: ball1.bmp has variant 0 and ball16.bmp variant
    // 15. ball17.bmp is not a ball but the gloss.
    for (int b = 0; b < 16; ++b) {
        out.push_back(texture("ball" + std::to_string(b + 1) + ".bmp", TextureKind::BallSphere, 128, 64, b));
    }
    out.push_back(texture("ball17.bmp", TextureKind::Gloss, 64, 64));
    // Here the name and the variant are the same number, padded to two digits: 7 gives 07.bmp and
    // 12 gives 12.bmp.
    for (int n = 0; n < 16; ++n) {
        // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        const std::string name = (n < 10 ? "0" : "") + std::to_string(n) + ".bmp";
        SUITE_GCC_FALSE_ALARM_END
        out.push_back(texture(name, TextureKind::BallPicture, 92, 92, n));
    }
    // The zero is part of the literal, so this naming holds for one digit only; a level 10 would
    // come out as cue010.bmp.
    for (int level = 0; level < 10; ++level) {
        out.push_back(texture("cue0" + std::to_string(level) + ".bmp", TextureKind::Cue, 128, 32, level));
    }
    out.push_back(texture("shadow.bmp", TextureKind::Shadow, 64, 64));
    out.push_back(texture("chalk.bmp", TextureKind::Chalk, 32, 64));
    out.push_back(texture("hitpoint.bmp", TextureKind::HitPoint, 10, 10));
    out.push_back(texture("combo.bmp", TextureKind::Combo, 313, 28));
    // Table textures (the table model's meshes), then the walls of both asset sets.
    out.push_back(surface("smap00.bmp", 128, 128, 0x1E7A3C, "cloth"));
    out.push_back(surface("smap01.bmp", 64, 64, 0x16602E, "cushion"));
    out.push_back(surface("smap02.bmp", 128, 64, 0x6A3E1E, "rail"));
    out.push_back(surface("smap03.bmp", 32, 32, 0x0A0A0A, "pocket"));
    out.push_back(surface("smap04.bmp", 32, 32, 0xF0E8C8, "mark"));
    out.push_back(surface("BG00.bmp", 128, 128, 0x3A3026, "floor"));
    out.push_back(surface("BG01.bmp", 128, 128, 0x4A5A6E, "wall"));
    // The second wall set keeps the order of floor and wall, so the wall indices 0 and 1 in
    // modelTextures fit both sets.
    out.push_back(surface("BG00_tn.bmp", 128, 128, 0x2A2A38, "floor"));
    out.push_back(surface("BG01_tn.bmp", 128, 128, 0x5E3E4E, "wall"));
    return out;
}

// The counts 5 and 2 must match the lists after them. The table indices follow the smap files
// above, from 0 for the cloth to 4 for the marks.
ModelTextures modelTextures()
{
    // Table meshes: cloth, cushions, rail, pocket marks, rail marks; wall
    // meshes: floor, walls.
    return {5, {0, 1, 2, 3, 4}, 2, {0, 1}};
}

// Entries fill SoundSpec by position, so the two numbers after a name must keep their order;
// swapping them gives a different sound without any error.
std::vector<SoundSpec> billiardsSounds()
{
    return {
        {"shot.wav", 220, 120},     {"balls.wav", 1800, 60},   {"quest.wav", 300, 90},     {"ppzoom1.wav", 700, 80},
        {"ppzoom2.wav", 600, 80},   {"click.wav", 1200, 40},   {"mainBGM.wav", 330, 2000}, {"3mainBGM.wav", 392, 2000},
        {"4mainBGM.wav", 440, 2000}, {"GameStart.wav", 523, 400}, {"lose.wav", 196, 500},  {"Otball.wav", 660, 150},
        {"Clickg.wav", 1000, 40},   {"Clickw.wav", 900, 40},   {"MyTurn.wav", 784, 300},   {"balls2.wav", 1400, 50},
        {"quest2.wav", 250, 70},    {"timer.wav", 880, 100},   {"mnyget1.wav", 988, 200},  {"mnyget2.wav", 1046, 200},
        {"mnybet.wav", 740, 200},   {"levelup.wav", 1175, 300}, {"leveldown.wav", 262, 300}, {"nshot.wav", 587, 200},
        {"nshot2.wav", 622, 200},   {"3cusion.wav", 698, 250}, {"rotate.wav", 831, 250},   {"3rotate.wav", 932, 250},
        {"win.wav", 1319, 500},     {"pocketin.wav", 160, 150},
    };
}

} // namespace mkbilliards
