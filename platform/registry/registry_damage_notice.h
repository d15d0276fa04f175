#pragma once
// Telling the user that a registry root file holds lines the store cannot
// read. The store keeps such lines as they are, so nothing is lost, but the
// values they held are not seen until someone mends the file: the user is
// told which file it is, once per file in each process, through the message
// box layer (a real box in the launcher and the installer, standard error in
// the command-line tools).
#include "platform/registry/undo_files.h"

#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// The box's text and caption (CP949).
std::string damagedRootFileText(const std::filesystem::path& file);
std::string damagedRootFileCaption();

// Shows the box unless this process already showed it for that file.
void tellDamagedRootFile(const std::filesystem::path& file);

// Telling the user that the undo journal of an installation that ended
// half way could not be put back whole (the store could not be written):
// the values that run wrote still stand, and the journal is kept for the
// next start. Once per journal in each process, as above.
// The boxes about journals share one caption: what they tell is a run that
// did not end, whatever the store's files hold (a full disk, say).
std::string unfinishedInstallCaption();
std::string unreplayedJournalText(const std::filesystem::path& journal);
void tellUnreplayedJournal(const std::filesystem::path& journal);

// Telling the user about a journal that the replay kept or passed over,
// naming it, once per journal in each process:
// - refused: something under a journal's name that is not a journal this
//   store may open (`reason`, CP949, says why); it was never opened, and
//   the values of a run it may belong to may still stand;
// - damaged: lines that are no record; what could be read was put back, the
//   journal is kept, and the run's other values may still stand;
// - set aside: `count` records that the store can never take were dropped,
//   the rest put back.
std::string refusedJournalText(const std::filesystem::path& journal, const std::string& reason);
void tellRefusedJournal(const std::filesystem::path& journal, const std::string& reason);
std::string damagedJournalText(const std::filesystem::path& journal);
void tellDamagedJournal(const std::filesystem::path& journal);
std::string setAsideJournalRecordsText(const std::filesystem::path& journal, int count);
void tellSetAsideJournalRecords(const std::filesystem::path& journal, int count);

// Telling the user that files an installation which ended half way had
// replaced or removed could not be put back (changed or gone meanwhile):
// the folder of the game it installed, `gameName` (CP949; empty when its
// journal does not say), is not as before that run, and that game is to be
// installed again; where the run's copy of an old file is left, the box
// says where. Any program of the suite may tell it, a start of another game
// too. Once per journal in each process.
std::string filesNotPutBackText(const std::filesystem::path& journal, const std::vector<FileNotPutBack>& files,
                                const std::string& gameName);
void tellFilesNotPutBack(const std::filesystem::path& journal, const std::vector<FileNotPutBack>& files,
                         const std::string& gameName);

// Forgets which files were told about (tests).
void forgetDamagedRootFilesTold();

} // namespace plat
