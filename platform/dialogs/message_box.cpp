#include "platform/dialogs/message_box.h"

#include "platform/encoding/cp949.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

namespace plat {
namespace {

// With nobody at the screen, a box that comes back unchanged after the same
// answer would come back for ever: a retry that cannot succeed, a question
// asked again until something changes. After this many first-button answers
// to one box in a row, the box gets its other button (cancel, no) instead,
// which ends such a loop the way a person giving up would. A box with one
// button between them asks nothing and leaves the row as it is: a program
// that tells what went wrong before it asks again (the connection to a
// game that cannot start, then whether to connect again) is still a row.
constexpr int kSameBoxAnswersBeforeGivingUp = 5;

const char* pressedName(int pressed)
{
    return pressed == IDOK       ? "ok"
           : pressed == IDYES    ? "yes"
           : pressed == IDNO     ? "no"
           : pressed == IDRETRY  ? "retry"
                                 : "cancel";
}

void sayAnswer(const MessageBoxRequest& box, int pressed, const char* why = "")
{
    std::fprintf(stderr, "[%s] %s -> %s%s\n", cp949ToUtf8(box.caption).c_str(), cp949ToUtf8(box.text).c_str(),
                 pressedName(pressed), why);
}

// The boxes answered so far in a run without anyone at the screen: the last
// box and how many times in a row it got the first button. Boxes may come
// from more than one thread.
class UnattendedAnswers {
public:
    int answer(const MessageBoxRequest& box, AutoAnswer wanted)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if ((box.flags & 0xF) == MB_OK) {
            const int pressed = autoAnswerFor(box.flags, wanted);
            sayAnswer(box, pressed);
            return pressed;
        }
        const bool same = box.text == last_.text && box.caption == last_.caption && box.flags == last_.flags;
        last_ = box;
        firstButtonInARow_ = same ? firstButtonInARow_ : 0;
        int pressed = autoAnswerFor(box.flags, wanted);
        const bool firstButton = pressed == IDOK || pressed == IDYES || pressed == IDRETRY;
        if (firstButton && firstButtonInARow_ == kSameBoxAnswersBeforeGivingUp) {
            firstButtonInARow_ = 0;
            pressed = autoAnswerFor(box.flags, AutoAnswer::Cancel);
            sayAnswer(box, pressed, " (the same box again with nobody to answer it: given up)");
            return pressed;
        }
        firstButtonInARow_ += firstButton ? 1 : 0;
        sayAnswer(box, pressed);
        return pressed;
    }

private:
    std::mutex lock_;
    MessageBoxRequest last_{};
    int firstButtonInARow_ = 0;
};

// Without a handler of the program's own, every box is answered as
// SUITE_AUTO_ANSWER says (read at each box), or with its first button.
MessageBoxHandler defaultMessageBoxHandler()
{
    auto answers = std::make_shared<UnattendedAnswers>();
    return [answers](const MessageBoxRequest& box) {
        return answers->answer(box, autoAnswerFromEnvironment().value_or(AutoAnswer::Ok));
    };
}

MessageBoxHandler& currentMessageBoxHandler()
{
    static MessageBoxHandler current = defaultMessageBoxHandler();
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
    currentMessageBoxHandler() = next ? std::move(next) : defaultMessageBoxHandler();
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
    auto answers = std::make_shared<UnattendedAnswers>();
    return [answers, answer](const MessageBoxRequest& box) { return answers->answer(box, answer); };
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
