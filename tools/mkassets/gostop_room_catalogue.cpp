// The Go-Stop client's own sets beside the framework's.
#include "tools/mkassets/asset_catalogue.h"

namespace mkassets {

std::vector<Asset> gostopRoomAssets() { return {}; }

} // namespace mkassets
