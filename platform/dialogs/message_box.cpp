#include "platform/dialogs/message_box.h"

#include "platform/encoding/cp949.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace plat {
namespace {

int answerAndSay(const MessageBoxRequest& box, AutoAnswer answer)
{
    int pressed = autoAnswerFor(box.flags, answer);
    std::fprintf(stderr, "[%s] %s -> %s\n", cp949ToUtf8(box.caption).c_str(), cp949ToUtf8(box.text).c_str(),
                 pressed == IDOK       ? "ok"
                 : pressed == IDYES    ? "yes"
                 : pressed == IDNO     ? "no"
                 : pressed == IDRETRY  ? "retry"
                                       : "cancel");
    return pressed;
}

int defaultMessageBoxHandler(const MessageBoxRequest& box)
{
    return answerAndSay(box, autoAnswerFromEnvironment().value_or(AutoAnswer::Ok));
}

MessageBoxHandler& currentMessageBoxHandler()
{
    static MessageBoxHandler current = defaultMessageBoxHandler;
    return current;
}

} // namespace

int messageBox(unsigned owner, const std::string& text, const std::string& caption, unsigned flags)
{
    return currentMessageBoxHandler()(MessageBoxRequest{owner, text, caption, flags});
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler next)
{
    MessageBoxHandler previous = std::move(currentMessageBoxHandler());
    currentMessageBoxHandler() = next ? std::move(next) : MessageBoxHandler(defaultMessageBoxHandler);
    return previous;
}

std::optional<AutoAnswer> autoAnswerFromEnvironment()
{
    const char* v = std::getenv("SUITE_AUTO_ANSWER");
    if (!v)
        return std::nullopt;
    std::string_view s(v);
    if (s == "ok")
        return AutoAnswer::Ok;
    if (s == "yes")
        return AutoAnswer::Yes;
    if (s == "no")
        return AutoAnswer::No;
    if (s == "cancel")
        return AutoAnswer::Cancel;
    return std::nullopt;
}

int autoAnswerFor(unsigned flags, AutoAnswer answer)
{
    unsigned buttons = flags & 0xF;
    bool positive = answer == AutoAnswer::Ok || answer == AutoAnswer::Yes;
    switch (buttons) {
    case MB_OKCANCEL:
        return positive ? IDOK : IDCANCEL;
    case MB_YESNO:
        return positive ? IDYES : IDNO;
    case MB_RETRYCANCEL:
        return positive ? IDRETRY : IDCANCEL;
    default:
        return IDOK;
    }
}

MessageBoxHandler autoAnswerHandler(AutoAnswer answer)
{
    return [answer](const MessageBoxRequest& box) { return answerAndSay(box, answer); };
}

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer)
{
    previous_ = setMessageBoxHandler([this](const MessageBoxRequest& box) {
        boxes_.push_back(box);
        return answer_;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxHandler(std::move(previous_)); }

} // namespace plat
