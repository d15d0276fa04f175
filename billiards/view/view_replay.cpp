// Shot recording, the replay panel and saved shots: the view's list of shots
// and the panel over it (billiards/replay), drawn in the table's overlay.
#include "billiards/view/morvell_view.h"

namespace billiards {

void CMorvellView::shotRecorderAppend(const ShotRecord& record) { m_recorder.shotRecorderAppend(record); }

void CMorvellView::replayPanelDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held)
{
    m_replay.replayDrawPanel(dc, m_replayButtons, m_pictures.playbg.view(), mouseX, mouseY, held);
}

void CMorvellView::replayPlayStep() { m_replay.replayPlayStep(); }
void CMorvellView::saveShots() { m_replay.saveShots(); }
void CMorvellView::loadShots() { m_replay.loadShots(); }

} // namespace billiards
