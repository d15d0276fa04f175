/*
 * Runs a one-to-one chat window: it shows a pane of lines and sends what is typed to a single
 * partner. The partner is kept by id and looked up in the channel's user list whenever needed,
 * because rows can change as people come and go. sayWindowState makes that judgement both for the
 * status line and for the Enter key, so what is shown and what can be sent follow the same rules.
 * sayWindowInit has to run before sayWindowOnCreate and sayWindowOnTimer, which use the record
 * untested.
 */
#include "framework2d/windows/say_window.h"

#include "framework2d/capture/capture_screen.h"
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/window_frame.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <cstring>
#include <string>

namespace fw2d {
namespace {

// MsgChatSend kind 2 to a user number; one NUL pads an odd length. No
// checks and no flood guard: the window checked the partner.
void sendPrivateLine(uint16_t target, const char* text)
{
    size_t n = std::strlen(text);
    size_t length = ChatSendLayout::text + n;
    // Rounds an odd length up to the next even one: 13 becomes 14, while 14 stays.
    length += length & 1u;
    // A message too long for one packet is dropped whole, without a notice to the caller.
    if (length > kPacketMaxLength)
        return;
    uint8_t* m = packetAlloc(netSession(), static_cast<uint32_t>(length));
    if (!m)
        return;
    storeU16(m + kHeaderCode, MsgChatSend);
    storeU16(m + ChatSendLayout::kind, 2);
    storeU16(m + ChatSendLayout::seat, target);
    // Only the n characters are copied, without the terminator, so a text that needs no padding
    // goes out with no NUL at its end.
    std::memcpy(m + ChatSendLayout::text, text, n);
    packetFlush(netSession());
}

int32_t partnerRow(const SayWindow& s) { return channelUserRowById(s.partner); }

} // namespace

// Returns 1 on success and failBox's result at the first step that fails. The record is stored in
// the shared resources before the board is loaded, so sayWindowRelease can reach it even when a
// later step fails.
int sayWindowInit(WorkPool& pool)
{
    Resources& r = appResources();
    const SayWindowVariant& v = windowLinks().say;
    SayWindow* s = poolNewRecord<SayWindow>(pool);
    if (!s)
        return failBox("메모리", v.recordMemoryTextUtf8);
    r.windows.say = s;
    if (!imageLoad(s->board, sayBoardFile, 0, &pool))
        return failBox("에러", "Image\\sayboard.img 데이터파일이 없거나 손상 돼었습니다.");
    s->window.width = sayWindowWidth;
    s->window.height = sayWindowHeight;
    if (!offscreenCreate(s->window.buffer, sayWindowWidth, sayWindowHeight))
        return failBox("에러", "대기실용 백버퍼를 만드는데 실패 했습니다.");
    textViewReset(s->pane);
    if (!textViewInit(s->pane, sayPaneLines, 31, 19, 355, 194, r.fonts.normal12, 5, pool,
                      TextViewNamed | TextViewScroll | TextViewIcons))
        return failBox("메모리", v.paneMemoryTextUtf8);
    // The pane belongs to this window alone, so its mouse is set once here and not swapped on
    // opening and closing as for the shared lists.
    s->pane.mouse = &s->window.mouse;
    if (!textViewAttachScrollBar(s->pane, 353, 10, 368, 194, &r.winButton, 9, packRgb16(28, 56, 28)) ||
        !textViewAttachIcons(s->pane, &playerContext().levelBadges, 0, 13, -2))
        return failBox("에러", "데이터가 잘못됐습니다.");
    return 1;
}

void sayWindowRelease() { releaseWindowRecord(appResources().windows.say); }

bool sayWindowExists() { return sayWindow() && windowExists(sayWindow()->window); }

void sayWindowOnCreate(plat::HWND hwnd)
{
    SayWindow& s = *sayWindow();
    Resources& r = appResources();
    // Set before the edit box is created, so that its first messages already find this window's
    // mouse and handler.
    editSubclassState().targets[EditSayWindow] = {&s.window.mouse, sayWindowOnInput};
    if (editCreateSubclassed(s.chatEdit, hwnd, shell().instance, 12, 228, 356, 13, 0, EditSayWindow)) {
        editSetFont(s.chatEdit, plat::FontSpec{"굴림체", 12, plat::FW_NORMAL});
        plat::setEditLimit(s.chatEdit.window, windowChatLineSize - 1);
        // A new edit box starts with whatever the record's chatLine still holds.
        editSetText(s.chatEdit, s.chatLine);
        plat::showWindow(s.chatEdit.window, plat::SW_SHOW);
    }
    buttonInit(s.capture, ButtonKindTwoFrame, 332, 198, 367, 222, 332, 198, &r.winButton, WinFrameCapture,
               r.hoverSound, r.clickSound, &s.window.mouse);
}

void sayWindowOnClose()
{
    if (SayWindow* s = sayWindow())
        editDestroy(s->chatEdit);
}

void sayWindowOnTimer()
{
    SayWindow& s = *sayWindow();
    mousePoll(s.window.mouse);
    sayWindowPaint();
    textViewUpdate(s.pane);
}

// The player's own refusal of whispers is tested before the partner is looked up, so it hides
// whether the partner is there. A missing window or player record counts as an absent partner.
// PartnerPlaying and Reachable are returned only after a row was found, and callers rely on that
// when they read the partner's row.
SayState sayWindowState()
{
    const SayWindow* s = sayWindow();
    PlayerRecord* record = playerRecord();
    if (!s || !record)
        return SayState::PartnerAbsent;
    if (record->whisperAccept == 0)
        return SayState::WhispersRefused;
    int32_t row = partnerRow(*s);
    if (row < 0)
        return SayState::PartnerAbsent;
    if (placeIsPlaying(listViewGetText(appResources().channelUserList, UserListPlace, row)))
        return SayState::PartnerPlaying;
    return SayState::Reachable;
}

void sayWindowPaint()
{
    SayWindow* sp = sayWindow();
    // A call made while a painting is under way returns at once; the flag has to be cleared on
    // each way out below.
    if (!sp || sp->window.painting || !sp->window.hwnd)
        return;
    SayWindow& s = *sp;
    Resources& r = appResources();
    s.window.painting = 1;
    windowDrawBegin(s.window);
    selectFont(r.fonts.bold16);
    imageBlit(s.board);
    textViewDrawHover(s.pane, 255, 0, 0);
    buttonDraw(s.capture);
    if (buttonContains(s.capture, s.window.mouse.x, s.window.mouse.y))
        spriteDraw(r.winButton, s.capture.left - 30, s.capture.top - 10, WinFrameCaptureHint);

    selectFont(r.fonts.normal14);
    plat::TextPainter* dc = drawDC();
    const int32_t L = s.stateLine.left;
    const int32_t T = s.stateLine.top;
    SayState state = sayWindowState();
    const ListView& all = r.channelUserList;
    // The row is negative when the partner is not in the channel, so only the two cases in which
    // sayWindowState has found the partner may use it.
    int32_t row = partnerRow(s);
    if (dc) {
        dc->setTextColor(plat::RGB(0, 0, 0));
        switch (state) {
        case SayState::WhispersRefused:
            dc->textOut(L + 18, T, plat::cp949("당신은 귓말 거부중 입니다."));
            break;
        case SayState::PartnerAbsent:
            dc->textOut(L, T, s.partner + plat::cp949("님은 채널에 없습니다."));
            break;
        case SayState::PartnerPlaying:
            // The badge is drawn at the left end of the line and the text moves 18 pixels to make
            // room. An absent partner has no row to read a level from, so that text starts at the
            // edge.
            drawLevelBadge(L, T - 2, listViewGetInt(all, UserListLevel, row));
            dc->textOut(L + 18, T, s.partner + plat::cp949("님은 게임중입니다."));
            break;
        case SayState::Reachable:
            drawLevelBadge(L, T - 2, listViewGetInt(all, UserListLevel, row));
            dc->textOut(L + 18, T, s.partner);
            break;
        }
    }
    windowDrawEnd(s.window);
    s.window.painting = 0;
}

void sayWindowOpen()
{
    SayWindow* s = sayWindow();
    if (!s)
        return;
    // A window that is already open is repainted and brought back without the sound, which is
    // played only when a new one has been created.
    if (s->window.hwnd) {
        plat::sendMessage(s->window.hwnd, plat::WM_PAINT, 0, 0);
        plat::showWindow(s->window.hwnd, plat::SW_RESTORE);
        return;
    }
    if (!createSayWindow(plat::cp949("1:1 대화창").c_str(), s->window.width, s->window.height))
        return;
    plat::showWindow(s->window.hwnd, plat::SW_RESTORE);
    if (SoundClip* sound = appResources().myOrderSound)
        soundPlay(*sound, 0);
}

void sayWindowOnInput()
{
    SayWindow* sp = sayWindow();
    if (!sp)
        return;
    SayWindow& s = *sp;
    MouseState& mouse = s.window.mouse;
    if (!s.window.hwnd) {
        clearWindowClicks(mouse);
        return;
    }
    mousePoll(mouse);
    textViewUpdate(s.pane);
    // buttonUpdate stands first so that the button is updated on a pass with F5 too.
    if (buttonUpdate(s.capture) || mouse.key == keyF5) {
        mouse.key = 0;
        captureScreen(&workPools().capture, s.window.buffer.pixels, s.window.buffer.width, s.window.buffer.height,
                      ownUserId(), sayCaptureBoardFile);
    }
    if (mouse.key == keyEnter) {
        // The key is used up even when the partner cannot be reached. The edit box is not touched
        // in that case, so the typed line waits for another try.
        mouse.key = 0;
        if (sayWindowState() == SayState::Reachable) {
            editGetText(s.chatEdit, s.chatLine, sizeof s.chatLine);
            if (s.chatLine[0]) {
                // The state was Reachable just above, so the lookup finds a row.
                int32_t row = partnerRow(s);
                sendPrivateLine(static_cast<uint16_t>(listViewGetInt(appResources().channelUserList, UserListNumber, row)),
                                s.chatLine);
                s.chatLine[0] = '\0';
                editSetText(s.chatEdit, "");
            }
        }
    }
    char name[playerNameSize];
    // A click on a name in the pane makes that user the new partner. This comes after the sending,
    // so a line entered in the same pass still goes to the earlier one.
    if (textViewTextAtMouse(s.pane, name) && name[0])
        plat::cp949CopyField(s.partner, sizeof s.partner, name);
    clearWindowClicks(mouse);
    setWindowCursor(s.window, textViewHitTest(s.pane));
}

void sayWindowSetCursor()
{
    SayWindow* s = sayWindow();
    if (!s)
        return;
    if (!s->window.hwnd) {
        s->window.mouse.key = 0;
        return;
    }
    mousePoll(s->window.mouse);
    // Mouse movement repaints the window only when the pane reports a change; otherwise just the
    // cursor is set.
    if (textViewUpdate(s->pane))
        sayWindowPaint();
    setWindowCursor(s->window, textViewHitTest(s->pane));
}

void sayWindowClose()
{
    if (SayWindow* s = sayWindow(); s && s->window.hwnd)
        plat::sendMessage(s->window.hwnd, plat::WM_CLOSE, 0, 0);
}

} // namespace fw2d
