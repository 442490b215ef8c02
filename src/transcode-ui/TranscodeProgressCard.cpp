/*
 * Mirrors the transcoder's state in a row of labels above a progress bar. Each change signal asks
 * for a refresh, which reads all values again, so the signals' order does not matter. The cancel
 * button goes straight to the transcoder, and the card hides once the transcoder reports that it
 * has stopped.
 */
#include "transcode-ui/TranscodeProgressCard.h"

#include "services/VideoTranscoder.h"
#include "transcode-ui/TranscodeCardTexts.h"
#include "ui/ProgressSpinner.h"
#include "ui/StageStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace {

// Room for the file's name; a longer one loses its middle, keeping its start and extension.
constexpr int titleWidth = 320;

} // namespace

TranscodeProgressCard::TranscodeProgressCard(VideoTranscoder& transcoder, QWidget* parent)
    : BottomProgressCard(parent), transcoder_(transcoder), spinner_(new ProgressSpinner(16, this)),
      title_(makeTitle()), count_(StageStyle::label({}, StageStyle::monospacedFont(11),
                                                    StageStyle::secondaryText, this)),
      percentage_(makePercentage()), cancel_(makeCancelButton(tr("Cancel transcoding"))),
      bar_(makeBar()) {
    // Steps of a tenth of a per cent move the bar more finely than the label: progress 0.4567 sets
    // the bar to 456 and the label to "45%".
    bar_->setRange(0, 1000);

    auto* row = new QHBoxLayout;
    row->addWidget(spinner_);
    row->addWidget(title_);
    row->addStretch();
    row->addWidget(count_);
    row->addWidget(percentage_);
    row->addWidget(cancel_);
    layOut(row, {bar_});

    connect(cancel_, &QToolButton::clicked, &transcoder_, &VideoTranscoder::cancelAll);
    for (auto signal :
         {&VideoTranscoder::isTranscodingChanged, &VideoTranscoder::progressChanged,
          &VideoTranscoder::currentFilenameChanged, &VideoTranscoder::completedCountChanged,
          &VideoTranscoder::totalCountChanged})
        connect(&transcoder_, signal, this, &TranscodeProgressCard::scheduleRefresh);
    // Called directly so that the card is hidden from the start when the transcoder is idle.
    refresh();
}

void TranscodeProgressCard::refresh() {
    setVisible(transcoder_.isTranscoding());
    // While idle, the old texts stay in the hidden labels; the next visible refresh replaces them.
    if (!transcoder_.isTranscoding())
        return;
    const QString title = TranscodeCardTexts::title(transcoder_.currentFilename());
    // The label gets the shortened title, the help text the full one.
    title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideMiddle, titleWidth));
    title_->setToolTip(title);
    const std::optional<QString> count =
        TranscodeCardTexts::count(transcoder_.completedCount(), transcoder_.totalCount());
    count_->setVisible(count.has_value());
    count_->setText(count.value_or(QString()));
    percentage_->setText(TranscodeCardTexts::percentage(transcoder_.progress()));
    bar_->setValue(int(transcoder_.progress() * 1000));
    // Comes last, after the texts that can change the card's size.
    placeAtBottom();
}
