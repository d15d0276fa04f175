#include "framework2d/shell/shell_state.h"

#include "platform/instance/single_instance.h"

namespace fw2d {
namespace {

std::unique_ptr<ShellState>& ownedShell()
{
    static std::unique_ptr<ShellState> owned = std::make_unique<ShellState>();
    return owned;
}

ShellState*& currentShell()
{
    static ShellState* current = ownedShell().get();
    return current;
}

} // namespace

ShellState::ShellState() = default;

ShellState::~ShellState()
{
    // A shell dropped while its sound thread runs (a test that never shut
    // the client down) ends the thread first: a running std::thread cannot
    // be destroyed.
    if (soundThread.joinable()) {
        soundEvents->events.set(soundQuitEvent);
        soundThread.join();
    }
}

ShellState& shell() { return *currentShell(); }

void shellReset()
{
    auto& owned = ownedShell();
    bool wasCurrent = currentShell() == owned.get();
    owned = std::make_unique<ShellState>();
    if (wasCurrent)
        currentShell() = owned.get();
}

ScopedShell::ScopedShell() : mine_(std::make_unique<ShellState>()), earlier_(currentShell())
{
    currentShell() = mine_.get();
}

ScopedShell::~ScopedShell() { currentShell() = earlier_; }

} // namespace fw2d
