/*
 * Turns what is typed in the chat line into one line for the server. Keys reach proc first, which
 * offers them to keyHook and on Enter calls onEnter; that reads the text and the target, lets
 * lineFor build the line, sends it through the owner view and empties the edit. Without an owner
 * view or a window, Enter sends nothing.
 */
#include "billiards/widgets/chat_edit.h"

#include "billiards/senders/view_senders.h"
#include "billiards/services/view_services.h"
#include "platform/encoding/cp949.h"
#include "platform/window/edit_control.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <cstddef>
#include <string>

namespace billiards {

CChatEdit::~CChatEdit()
{
    // The window may already have gone with its parent. While it lives, its procedure holds this
    // object's address, so it must not outlast the object.
    if (hwnd_ && plat::isWindow(hwnd_))
        plat::destroyWindow(hwnd_);
}

bool CChatEdit::create(plat::HWND parent, int32_t x, int32_t y, int32_t w, int32_t h)
{
    hwnd_ = plat::createEdit(parent, x, y, w, h, plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_AUTOHSCROLL);
    if (!hwnd_)
        return false;
    plat::setEditLimit(hwnd_, kLimitBytes);
    base_ = plat::setWindowProc(hwnd_, [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        return proc(h, m, w, l);
    });
    return true;
}

namespace {

// The name as typed, without the blanks around it.
std::string trimmed(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // With one blank on each side of "ab", first is 1 and the last is 2, which gives 2 bytes.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string CChatEdit::lineFor(int32_t chatMode, const std::string& target, const std::string& text)
{
    if (chatMode != 1)
        return text;
    const std::string name = trimmed(target);
    // The name box's own entry says the line is for everyone.
    if (name == plat::cp949("--모두에게--"))
        return text;
    if (name.empty() || text.empty())
        return {};
    // Target "abc" and text "hi" give "/to abc hi"; the prefix comes on top of the edit's 64-byte
    // limit.
    return "/to " + name + " " + text;
}

bool CChatEdit::onEnter()
{
    if (!ownerView_ || !hwnd_)
        return false;
    const ViewFields& f = ownerView_->fields();
    const std::string target = targetEdit_ ? plat::getWindowText(targetEdit_) : f.m_whisperTarget;
    const std::string line = lineFor(f.m_chatMode, target, plat::getWindowText(hwnd_));
    if (line.empty())
        return false;
    ownerView_->viewSenders().viewSendChat(line);
    plat::setWindowText(hwnd_, "");
    return true;
}

plat::LRESULT CChatEdit::proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The hook goes first, so an Enter that it takes sends no chat.
    if ((msg == plat::WM_KEYDOWN || msg == plat::WM_KEYUP) && keyHook && keyHook(msg, wParam, lParam))
        return 0;
    if (msg == plat::WM_KEYDOWN && wParam == plat::VK_RETURN)
        onEnter();
    return base_ ? base_(hwnd, msg, wParam, lParam) : plat::editClassProc(hwnd, msg, wParam, lParam);
}

} // namespace billiards
