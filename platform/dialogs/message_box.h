#pragma once
// Modal message boxes. Texts and captions are CP949 bytes, as the programs
// keep them. The window layer installs a handler that shows a real box;
// tests install one that records what was asked and answers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Buttons and icons, as the programs combine them.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    unsigned owner;       // window handle, 0 for none
    std::string text;     // CP949
    std::string caption;  // CP949
    unsigned flags;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows the box and returns the answer when the user closes it.
int messageBox(unsigned owner, const std::string& text, const std::string& caption, unsigned flags);

// Replaces the handler; returns the one it replaced. An empty handler
// restores the default, which writes the box to standard error and answers
// as SUITE_AUTO_ANSWER says, or with the box's first button (OK, yes, retry)
// when it is not set. Like autoAnswerHandler, it gives up on a box that
// comes back unchanged: see there.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The answer that every box gets at once in a run without anyone to answer
// it, from SUITE_AUTO_ANSWER: "ok", "yes", "no" or "cancel".
enum class AutoAnswer { Ok, Yes, No, Cancel };
std::optional<AutoAnswer> autoAnswerFromEnvironment();
// The button that answer presses on a box of these flags: ok and yes press
// the first button (OK, yes, retry), no and cancel the second (cancel, no);
// a box with one button gets OK.
int autoAnswerFor(unsigned flags, AutoAnswer answer);
// A handler that writes each box to standard error and answers it so. A
// box that has had the first button five times in a row and comes once more
// unchanged gets its other button (cancel, no): with nobody to change
// anything, a retry or a question asked again would otherwise loop for ever.
// A box in between starts the count again. The handler keeps its own count.
MessageBoxHandler autoAnswerHandler(AutoAnswer answer);

// A handler for tests: records every box and gives a fixed answer.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }
    void setAnswer(int answer) { answer_ = answer; }
    void clear() { boxes_.clear(); }

private:
    std::vector<MessageBoxRequest> boxes_;
    int answer_;
    MessageBoxHandler previous_;
};

} // namespace plat
