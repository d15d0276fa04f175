#pragma once
// The chat line of the billiards view (control 1002): a single-line edit,
// shown, that holds at most 64 CP949 bytes; Enter sends the typed text to the
// game server as a chat line, or in whisper mode as "/to TARGET TEXT" with
// the name box's text at that moment as the target (whatever the player typed
// there or a click put there), and empties the edit. The name box's own
// "--모두에게--" entry is no name: the line goes to everyone. A line that
// comes out empty (whisper mode without a name) sends nothing and keeps the
// text.
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <string>

namespace billiards {

class ViewServices;

class CChatEdit {
public:
    static constexpr size_t kLimitBytes = 64;

    CChatEdit() = default;
    ~CChatEdit();
    CChatEdit(const CChatEdit&) = delete;
    CChatEdit& operator=(const CChatEdit&) = delete;

    void setOwnerView(ViewServices* view) { ownerView_ = view; }
    // The name box whose text is the whisper's target (control 1113); none:
    // the view's whisper-target field.
    void setTargetEdit(plat::HWND nameBox) { targetEdit_ = nameBox; }
    // Makes the edit in the parent window, shown, with its byte limit.
    bool create(plat::HWND parent, int32_t x, int32_t y, int32_t w, int32_t h);
    plat::HWND hwnd() const { return hwnd_; }

    // The line Enter sends for a typed text in a chat mode (0 to all, 1 whisper).
    static std::string lineFor(int32_t chatMode, const std::string& target, const std::string& text);
    // Enter: the edit's text goes out as lineFor says; true when something was sent.
    bool onEnter();

    // Sees every key pressed and released in the edit before the edit does
    // (the view's hot keys work while the chat line has the focus); true
    // when the key is the view's alone and the edit is not to see it.
    std::function<bool(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)> keyHook;

private:
    plat::LRESULT proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

    ViewServices* ownerView_ = nullptr;
    plat::HWND hwnd_ = 0;
    plat::HWND targetEdit_ = 0;
    plat::WndProc base_;
};

} // namespace billiards
