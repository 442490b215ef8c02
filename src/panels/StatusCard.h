#pragma once

#include "panels/CardBox.h"

class OutputWindowManager;
class StatusPanel;
class SyphonOutputManager;
class VideoPlayerModel;

// The sidebar's "Status" card: the output status panel in a stage card.
class StatusCard : public CardBox {
    Q_OBJECT

public:
    StatusCard(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
               SyphonOutputManager& syphonManager, QWidget* parent = nullptr);

    StatusPanel* panel() const { return panel_; }

private:
    StatusPanel* panel_;
};
