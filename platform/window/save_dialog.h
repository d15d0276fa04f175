#pragma once
// The save-file dialog, and its open-file form. The window layer shows a
// modal toolkit dialog that asks before replacing an existing file (or, in
// the open form, takes only an existing one); tests install a handler that
// records what was asked and gives a fixed answer. Without a display (the
// headless platform) the default handler answers as a cancelled dialog, so
// a program under test never waits for a dialog nobody sees.
#include "platform/window/messages.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct SaveDialogRequest {
    HWND owner = 0;                // the dialog's owner, 0 for none
    std::string title;             // CP949
    std::string filterName;        // CP949, e.g. "Capture Files(*.zcf)"
    std::string pattern;           // "*.zcf"
    std::string defaultExtension;  // without the dot: "zcf"
    std::string initialName;       // CP949, may be empty
    // The longest answer the caller takes, in bytes; a longer path is
    // refused as a cancelled dialog.
    std::size_t maxPathBytes = 511;
    // Asks for an existing file to read instead of a name to write.
    bool openExisting = false;
};

// The chosen path (as the file system names it), or nothing when the user
// cancelled.
using SaveDialogHandler = std::function<std::optional<std::string>(const SaveDialogRequest&)>;

// Shows the dialog and returns the answer. A chosen name without an
// extension gets the default one; an existing file is only chosen after the
// user agreed to replace it.
std::optional<std::string> saveFileDialog(const SaveDialogRequest& request);

// The toolkit's own dialog, which the default handler shows at a display:
// shown here also on a headless platform, for tests of the dialog itself.
// It belongs to the owner's window while it is up, so a window that goes
// meanwhile takes the dialog with it (the answer is then a cancel).
std::optional<std::string> toolkitSaveFileDialog(const SaveDialogRequest& request);

// Replaces the handler; returns the one it replaced. An empty handler
// restores the default.
SaveDialogHandler setSaveDialogHandler(SaveDialogHandler handler);

// A handler for tests: records every request and answers with a fixed path
// (or a cancel).
class SaveDialogRecorder {
public:
    explicit SaveDialogRecorder(std::optional<std::string> answer = std::nullopt);
    ~SaveDialogRecorder();
    SaveDialogRecorder(const SaveDialogRecorder&) = delete;
    SaveDialogRecorder& operator=(const SaveDialogRecorder&) = delete;

    const std::vector<SaveDialogRequest>& requests() const { return requests_; }
    void setAnswer(std::optional<std::string> answer) { answer_ = std::move(answer); }
    void clear() { requests_.clear(); }

private:
    std::vector<SaveDialogRequest> requests_;
    std::optional<std::string> answer_;
    SaveDialogHandler previous_;
};

} // namespace plat
