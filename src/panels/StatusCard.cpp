/*
 * Builds the status panel and sets it as the content of a titled card; panel_ keeps a pointer for
 * callers.
 */
#include "panels/StatusCard.h"

#include "panels/StatusPanel.h"

StatusCard::StatusCard(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                       SyphonOutputManager& syphonManager, QWidget* parent)
    : CardBox(tr("Status"), QStringLiteral("dot.radiowaves.left.and.right"), parent),
      panel_(new StatusPanel(videoModel, windowManager, syphonManager)) {
    setContent(panel_);
}
