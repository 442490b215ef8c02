/*
 * Builds a titled card with a switch for converting videos on import and an explanatory callout
 * below it. The switch has no click handler here: its state and the playback setting are joined by
 * the binding made last.
 */
#include "settings/VideoOptimizationSection.h"

#include "playback/PlaybackSettings.h"
#include "settings/SettingsBindings.h"
#include "settings/SettingsLayout.h"
#include "ui/StageCallout.h"
#include "ui/SwitchButton.h"

#include <QVBoxLayout>

VideoOptimizationSection::VideoOptimizationSection(PlaybackSettings& settings, QWidget* parent)
    : QGroupBox(tr("Video Optimization"), parent),
      optimize_(new SwitchButton(tr("Optimize videos on import"))) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    optimize_->setToolTip(tr("Automatically transcode to HEVC when adding videos to the setlist."));
    content->addWidget(optimize_);
    content->addWidget(new StageCallout(
        StageCallout::Kind::info, tr("Converts ProRes and other editing codecs to HEVC for "
                                     "smoother live playback. Original files are not modified.")));
    // The binding takes the getter, the setter and the change signal of the same setting, so the
    // three must stay matched.
    SettingsBindings::bindSwitch(optimize_, settings, &PlaybackSettings::optimizeOnImport,
                                 &PlaybackSettings::setOptimizeOnImport,
                                 &PlaybackSettings::optimizeOnImportChanged);
}
