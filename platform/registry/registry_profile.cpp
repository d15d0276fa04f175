/*
 * Maps section and entry pairs onto registry values, building the key path anew for each call and
 * keeping no cache. Reads fall back to the caller's default, while writes report failure as false.
 */
#include "platform/registry/registry_profile.h"

namespace plat {

RegistryProfile::RegistryProfile(RegistryStore store, std::string company, std::string application)
    : store_(std::move(store)), company_(std::move(company)), application_(std::move(application))
{
}

std::string RegistryProfile::sectionKey(std::string_view section) const
{
    // An empty section leaves a trailing backslash, which splitKeyPath passes over, so the entry
    // then lives in the application's own key.
    std::string key = "Software\\" + company_ + "\\" + application_ + "\\";
    key += section;
    return key;
}

std::string RegistryProfile::getString(std::string_view section, std::string_view entry,
                                       std::string_view defaultValue) const
{
    auto v = store_.queryValue(RegRoot::CurrentUser, sectionKey(section), entry);
    // REG_EXPAND_SZ also yields the default here, unlike in RegKey::readString.
    if (!v || v->type != REG_SZ)
        return std::string(defaultValue);
    return regText(*v);
}

uint32_t RegistryProfile::getInt(std::string_view section, std::string_view entry, uint32_t defaultValue) const
{
    auto v = store_.queryValue(RegRoot::CurrentUser, sectionKey(section), entry);
    auto n = v ? regDword(*v) : std::nullopt;
    return n.value_or(defaultValue);
}

bool RegistryProfile::writeString(std::string_view section, std::string_view entry, std::string_view text)
{
    // The key must exist first, since the store's setValue answers notFound for an absent one.
    auto key = RegKey::create(store_, RegRoot::CurrentUser, sectionKey(section));
    return key && key->setString(entry, text);
}

bool RegistryProfile::writeInt(std::string_view section, std::string_view entry, uint32_t number)
{
    auto key = RegKey::create(store_, RegRoot::CurrentUser, sectionKey(section));
    return key && key->setDword(entry, number);
}

} // namespace plat
