#pragma once
// The installer names the identity of its files as the platform's, shared
// with the launcher (which keeps the identities of the files its upgrade
// fetched).
#include "platform/files/file_identity.h"

namespace setup {

using plat::FileIdentity;
using plat::nameIdentity;
using plat::readableFileIdentity;

} // namespace setup
