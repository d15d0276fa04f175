#pragma once
// A program's settings kept in the registry rather than in a file: section
// S, entry E of the profile "Company"/"Application" is the value E of the key
// HKEY_CURRENT_USER\Software\Company\Application\S. Strings are REG_SZ and
// integers REG_DWORD; a value of another type reads as missing.
#include "platform/registry/registry_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class RegistryProfile {
public:
    RegistryProfile(RegistryStore store, std::string company, std::string application);

    std::string getString(std::string_view section, std::string_view entry, std::string_view defaultValue) const;
    uint32_t getInt(std::string_view section, std::string_view entry, uint32_t defaultValue) const;
    // The section's key is made when missing; false when the store refused.
    bool writeString(std::string_view section, std::string_view entry, std::string_view text);
    bool writeInt(std::string_view section, std::string_view entry, uint32_t number);

    // "Software\Company\Application\Section".
    std::string sectionKey(std::string_view section) const;

private:
    RegistryStore store_;
    std::string company_;
    std::string application_;
};

} // namespace plat
