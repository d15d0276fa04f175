#include "setup/registry/registry_undo.h"

namespace setup {

void RegistryUndo::remember(const plat::RegistryStore& store, plat::RegRoot root, std::string_view subkey,
                            std::string_view name)
{
    writes_.push_back(Write{root, std::string(subkey), std::string(name), store.queryValue(root, subkey, name)});
}

void RegistryUndo::restore(plat::RegistryStore& store)
{
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
        if (it->before)
            store.setValue(it->root, it->subkey, it->before->name, it->before->type, it->before->data);
        else
            store.deleteValue(it->root, it->subkey, it->name);
    }
    writes_.clear();
}

} // namespace setup
