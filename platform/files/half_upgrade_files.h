#pragma once
// The files a launcher's upgrade that stopped half way leaves in a game
// folder so that its next start resumes after the files it had fetched:
// the download log, naming them, and beside it the record of what
// identified each of them on disk when the launcher put it there. The
// launcher writes both names in lower case, exactly so; an installer that
// writes into the folder takes both away.
namespace plat {

inline constexpr const char* kDownloadLogName = "downlog";
inline constexpr const char* kDownloadLogIdentitiesName = "downlog.ids";

} // namespace plat
