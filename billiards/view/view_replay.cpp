// Shot recording, the replay panel and saved shots. This first form keeps no
// records; the recorder, the panel and the files come with their own change.
#include "billiards/view/morvell_view.h"

namespace billiards {

void CMorvellView::shotRecorderAppend(const ShotRecord&) {}
void CMorvellView::replayPanelDraw(plat::PictureCanvas&, int32_t, int32_t) {}
void CMorvellView::replayPlayStep() {}
void CMorvellView::saveShots() {}
void CMorvellView::loadShots() {}

} // namespace billiards
