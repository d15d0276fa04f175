#include "setup/registry/registry_undo.h"

namespace setup {

bool RegistryUndo::remember(const plat::RegistryStore& store, plat::RegRoot root, std::string_view subkey,
                            std::string_view name)
{
    if (closed_)
        return false;
    // Reading may tell of a damaged store file in a box, and the run may
    // be ended while it waits.
    std::optional<plat::RegValue> before = store.queryValue(root, subkey, name);
    if (closed_)
        return false;
    if (!journal_.record(root, subkey, name, before))
        return false;
    writes_.push_back(Write{root, std::string(subkey), std::string(name), std::move(before)});
    return true;
}

bool RegistryUndo::restore(plat::RegistryStore& store)
{
    closed_ = true;
    bool whole = true;
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
        plat::RegStatus status = it->before
                                     ? store.setValue(it->root, it->subkey, it->before->name, it->before->type, it->before->data)
                                     : store.deleteValue(it->root, it->subkey, it->name);
        // A key or value that is gone already needs nothing put back.
        whole = whole && (status == plat::RegStatus::ok || status == plat::RegStatus::notFound);
    }
    return whole;
}

} // namespace setup
