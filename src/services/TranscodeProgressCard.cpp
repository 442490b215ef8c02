/*
 * Shows the state of the video transcoder as a title, a count, a percentage and a thin bar, with a
 * button that cancels the whole queue. The constructor builds the row and connects the
 * transcoder's change signals to a scheduled refresh. The card keeps no copy of the transcoder's
 * state: refresh reads it anew each time and hides the card when nothing runs.
 */
#include "services/TranscodeProgressCard.h"

#include "services/TranscodeCardTexts.h"
#include "services/VideoTranscoder.h"
#include "ui/ProgressSpinner.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Room for the file's name; a longer one loses its middle, keeping its start and extension.
constexpr int titleWidth = 320;

} // namespace

TranscodeProgressCard::TranscodeProgressCard(VideoTranscoder& transcoder, QWidget* parent)
    : BottomProgressCard(parent), transcoder_(transcoder), spinner_(new ProgressSpinner(16, this)),
      title_(StageStyle::label({}, StageStyle::captionFont(), StageStyle::primaryText, this)),
      count_(
          StageStyle::label({}, StageStyle::monospacedFont(11), StageStyle::secondaryText, this)),
      percentage_(
          StageStyle::label({}, StageStyle::monospacedFont(11), StageStyle::secondaryText, this)),
      cancel_(new QToolButton(this)), bar_(new QProgressBar(this)) {
    QFont titleFont = StageStyle::captionFont();
    titleFont.setWeight(QFont::Medium);
    title_->setFont(titleFont);
    // A fixed width with right alignment keeps the row still while the number of digits changes.
    percentage_->setFixedWidth(36);
    percentage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SymbolIcon::apply(*cancel_, QStringLiteral("xmark.circle.fill"));
    cancel_->setAutoRaise(true);
    cancel_->setToolTip(tr("Cancel transcoding"));
    bar_->setTextVisible(false);
    bar_->setFixedHeight(4);
    // The bar takes whole numbers, so progress from 0 to 1 is shown in thousandths: 0.375 becomes
    // 375.
    bar_->setRange(0, 1000);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(spinner_);
    row->addWidget(title_);
    row->addStretch();
    row->addWidget(count_);
    row->addWidget(percentage_);
    row->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(row);
    column->addWidget(bar_);

    connect(cancel_, &QToolButton::clicked, &transcoder_, &VideoTranscoder::cancelAll);
    for (auto signal :
         {&VideoTranscoder::isTranscodingChanged, &VideoTranscoder::progressChanged,
          &VideoTranscoder::currentFilenameChanged, &VideoTranscoder::completedCountChanged,
          &VideoTranscoder::totalCountChanged})
        connect(&transcoder_, signal, this, &TranscodeProgressCard::scheduleRefresh);
    // Sets the first state by hand, since a transcoder that is already running may send no signal
    // for a while.
    refresh();
}

void TranscodeProgressCard::refresh() {
    setVisible(transcoder_.isTranscoding());
    // The old texts stay in the hidden card and are replaced at the first refresh of the next run.
    if (!transcoder_.isTranscoding())
        return;
    const QString title = TranscodeCardTexts::title(transcoder_.currentFilename());
    // Measured with the label's own font, which the constructor has set by now; the tooltip keeps
    // the whole title.
    title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideMiddle, titleWidth));
    title_->setToolTip(title);
    const std::optional<QString> count =
        TranscodeCardTexts::count(transcoder_.completedCount(), transcoder_.totalCount());
    count_->setVisible(count.has_value());
    count_->setText(count.value_or(QString()));
    percentage_->setText(TranscodeCardTexts::percentage(transcoder_.progress()));
    bar_->setValue(int(transcoder_.progress() * 1000));
    placeAtBottom();
}
