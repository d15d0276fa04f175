#include "platform/dialogs/message_box.h"

#include "platform/encoding/cp949.h"

#include <cstdio>

namespace plat {
namespace {

int defaultHandler(const MessageBoxRequest& box)
{
    std::fprintf(stderr, "[%s] %s\n", cp949ToUtf8(box.caption).c_str(), cp949ToUtf8(box.text).c_str());
    return (box.flags & 0xF) == MB_YESNO ? IDYES : IDOK;
}

MessageBoxHandler& handler()
{
    static MessageBoxHandler current = defaultHandler;
    return current;
}

} // namespace

int messageBox(unsigned owner, const std::string& text, const std::string& caption, unsigned flags)
{
    return handler()(MessageBoxRequest{owner, text, caption, flags});
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler next)
{
    MessageBoxHandler previous = std::move(handler());
    handler() = next ? std::move(next) : MessageBoxHandler(defaultHandler);
    return previous;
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
