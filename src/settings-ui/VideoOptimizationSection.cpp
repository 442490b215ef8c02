/*
 * Shows where the optimized copies are stored and how much space they use, with a switch for
 * optimizing on import. The switch is bound to the settings, while the folder and space texts are
 * read from copies_ by refreshStorage(), which runs at the end of construction and after each
 * change made with the buttons here. Dialogs, the confirmation and the file browser are reached
 * through services_.
 */
#include "settings-ui/VideoOptimizationSection.h"

#include "platform/FileDialogs.h"
#include "playback/OptimizedCopies.h"
#include "playback/PlaybackSettings.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

VideoOptimizationSection::VideoOptimizationSection(PlaybackSettings& settings,
                                                   OptimizedCopies& copies,
                                                   OptimizedStorageServices services,
                                                   QWidget* parent)
    : QGroupBox(tr("Video Optimization"), parent), copies_(copies), services_(std::move(services)),
      optimize_(new SwitchButton(tr("Optimize videos on import"))),
      path_(StageStyle::label({}, StageStyle::monospacedFont(10), StageStyle::secondaryText)),
      used_(StageStyle::label({}, StageStyle::captionFont(), StageStyle::secondaryText)),
      change_(new QPushButton(tr("Change…"))), show_(new QPushButton(tr("Show in Folder"))),
      clear_(new QPushButton(tr("Clear All"))) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    optimize_->setToolTip(tr("Automatically transcode to HEVC when adding videos to the setlist."));
    content->addWidget(optimize_);
    content->addWidget(SettingsLayout::divider());

    QHBoxLayout* folderRow = SettingsLayout::row(content, 8);
    folderRow->addWidget(SettingsLayout::secondaryLabel(tr("Storage")));
    path_->setMinimumWidth(0);
    // The Ignored policy drops the label's size hint, so a long path cannot widen the window; the
    // stretch factor below gives the label the width left over.
    path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderRow->addWidget(path_, 1);
    folderRow->addWidget(change_);

    QHBoxLayout* spaceRow = SettingsLayout::row(content, 8);
    spaceRow->addWidget(new SymbolView(QStringLiteral("internaldrive"), 12, QColor()));
    spaceRow->addWidget(used_);
    spaceRow->addStretch();
    spaceRow->addWidget(show_);
    spaceRow->addWidget(clear_);

    content->addWidget(new StageCallout(
        StageCallout::Kind::info, tr("Converts ProRes and other editing codecs to HEVC for "
                                     "smoother live playback. Original files are not modified.")));
    SettingsBindings::bindSwitch(optimize_, settings, &PlaybackSettings::optimizeOnImport,
                                 &PlaybackSettings::setOptimizeOnImport,
                                 &PlaybackSettings::optimizeOnImportChanged);
    connect(change_, &QPushButton::clicked, this, &VideoOptimizationSection::chooseFolder);
    // The directory is asked for at the click, so the button opens the current folder even after
    // it was changed.
    connect(show_, &QPushButton::clicked, this,
            [this] { services_.showFolder(copies_.outputDirectory()); });
    connect(clear_, &QPushButton::clicked, this, &VideoOptimizationSection::clearCopies);
    refreshStorage();
}

void VideoOptimizationSection::refreshStorage() {
    const QString folder = copies_.displayPath();
    // Cuts the middle of the path, which keeps its start and its last folder readable; the tooltip
    // holds it in full. The text is cut to at least 200 pixels: a label 120 wide uses 200, one 320
    // wide uses 320. The width is the one at the time of the call.
    path_->setText(
        path_->fontMetrics().elidedText(folder, Qt::ElideMiddle, std::max(path_->width(), 200)));
    path_->setToolTip(folder);
    // The SI format counts in thousands and shows one decimal: 1,500,000 bytes read "1.5 MB" in an
    // English locale.
    used_->setText(tr("Used: ") +
                   QLocale().formattedDataSize(copies_.cacheSize(), 1, QLocale::DataSizeSIFormat));
}

void VideoOptimizationSection::chooseFolder() {
    const auto folder = services_.fileDialogs.chooseFolder(
        tr("Choose the folder for optimized video files."), tr("Select"));
    // A cancelled dialog gives no folder and leaves the storage as it is.
    if (!folder)
        return;
    // The dialog answers with a URL, while the copies expect a plain path.
    copies_.setOutputDirectory(folder->toLocalFile());
    refreshStorage();
}

void VideoOptimizationSection::clearCopies() {
    // The copies are deleted only after a yes; the refresh that follows reads the used space anew.
    if (!services_.confirmClear())
        return;
    copies_.clearCache();
    refreshStorage();
}
