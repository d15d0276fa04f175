#include "platform/registry/install_values_trust.h"

#include "platform/dialogs/message_box.h"
#include "platform/registry/undo_journal.h"

#include <utility>

namespace plat {
namespace {

// The state a lock that could not be taken leaves.
InstallValuesState notTaken(const InstallRunLockAttempt& attempt)
{
    InstallValuesState state;
    if (attempt.outcome == InstallRunLockAttempt::Outcome::held) {
        state.kind = InstallValuesState::Kind::runLive;
        state.holder = attempt.holder;
        return state;
    }
    state.kind = InstallValuesState::Kind::lockUnusable;
    state.lockFile = attempt.file;
    state.why = attempt.why;
    return state;
}

// Puts back what ended runs left; the state the store is in after it, for
// `game` (any game when null).
InstallValuesState replayLeftRuns(RegistryStore& store, const GameMarks* game)
{
    InstallValuesState state;
    const JournalReplay replay = replayAbandonedRuns(store);
    // Values the store could not take back, and journals never opened,
    // may be any game's.
    for (const auto* kept : {&replay.unreplayed, &replay.refused})
        state.keptJournals.insert(state.keptJournals.end(), kept->begin(), kept->end());
    // The others are their games': one that names no game may be any.
    for (const auto* kept : {&replay.damaged, &replay.filesNotPutBack}) {
        for (const auto& journal : *kept) {
            const auto said = replay.games.find(journal);
            const bool anyGames = said == replay.games.end() || !said->second;
            if (!game || anyGames || sameGame(*said->second, *game))
                state.keptJournals.push_back(journal);
        }
    }
    if (!state.keptJournals.empty())
        state.kind = InstallValuesState::Kind::unfinishedRunLeft;
    return state;
}

// Boxes asked for while it lives are answered OK at once (the replay's are
// notices) and shown, in order, by showNow().
class HeldBoxes {
public:
    HeldBoxes()
        : previous_(setMessageBoxHandler([this](const MessageBoxRequest& box) {
              held_.push_back(box);
              return IDOK;
          }))
    {
    }
    ~HeldBoxes() { showNow(); }
    HeldBoxes(const HeldBoxes&) = delete;
    HeldBoxes& operator=(const HeldBoxes&) = delete;

    bool any() const { return !held_.empty(); }

    void showNow()
    {
        if (restored_)
            return;
        restored_ = true;
        setMessageBoxHandler(std::move(previous_));
        for (const MessageBoxRequest& box : held_)
            messageBox(box.owner, box.text, box.caption, box.flags);
        held_.clear();
    }

private:
    MessageBoxHandler previous_;
    std::vector<MessageBoxRequest> held_;
    bool restored_ = false;
};

} // namespace

InstallValuesState settleInstallValues(RegistryStore& store, const GameMarks* game)
{
    // The check of holdInstallValues, its lock let go at once.
    return holdInstallValues(store, InstallLockHolder::launcher, game).values;
}

InstallRunStart holdInstallValues(RegistryStore& store, InstallLockHolder as, const GameMarks* game)
{
    HeldBoxes boxes;
    InstallRunStart start;
    InstallRunLockAttempt attempt = InstallRunLock::attempt(store.folder(), kLauncherLockPatience, as);
    if (!attempt.lock) {
        start.values = notTaken(attempt);
        return start;
    }
    start.values = replayLeftRuns(store, game);
    if (start.values.kind == InstallValuesState::Kind::trusted && !boxes.any())
        start.lock = std::move(attempt.lock);
    return start;  // a lock not kept goes before the boxes
}

InstallValuesState settleInstallValues(RegistryStore& store, const InstallRunLock&, const GameMarks* game)
{
    return replayLeftRuns(store, game);
}

InstallRunStart beginInstallRun(RegistryStore& store, std::chrono::milliseconds patience)
{
    InstallRunStart start;
    InstallRunLockAttempt attempt = InstallRunLock::attempt(store.folder(), patience);
    if (!attempt.lock) {
        start.values = notTaken(attempt);
        return start;
    }
    start.lock = std::move(attempt.lock);
    return start;
}

} // namespace plat
