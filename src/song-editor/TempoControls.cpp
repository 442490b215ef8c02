#include "song-editor/TempoControls.h"

#include "audio/WaveformProvider.h"
#include "song-editor/DotPixmap.h"
#include "song-editor/SongEditorToolbarRules.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/ProgressSpinner.h"
#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace {

constexpr int bpmFieldWidth = 50;
constexpr int confidenceDotSize = 6;
constexpr int detectSpinnerSide = 14;

} // namespace

TempoControls::TempoControls(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), bpmField_(new QLineEdit(this)),
      detectButton_(new QToolButton(this)),
      detectSpinner_(new ProgressSpinner(detectSpinnerSide, this)),
      confidenceDot_(new QLabel(this)) {
    bpmField_->setPlaceholderText(QStringLiteral("\u2013"));
    StageTextFieldStyle::apply(bpmField_, bpmFieldWidth, Qt::AlignRight | Qt::AlignVCenter);
    detectButton_->setAutoRaise(true);
    detectButton_->setIconSize(QSize(13, 13));
    detectButton_->setToolTip(QStringLiteral("Detect BPM from audio"));
    SymbolIcon::apply(*detectButton_, QStringLiteral("waveform.badge.magnifyingglass"));
    confidenceDot_->setFixedSize(confidenceDotSize, confidenceDotSize);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(StageStyle::label(QStringLiteral("BPM"), StageStyle::monospacedFont(10),
                                        StageStyle::secondaryText, this));
    layout->addWidget(bpmField_);
    layout->addWidget(detectButton_);
    layout->addWidget(detectSpinner_);
    layout->addWidget(confidenceDot_);

    connect(bpmField_, &QLineEdit::editingFinished, this, &TempoControls::commitTypedTempo);
    connect(detectButton_, &QToolButton::clicked, &model.media(), &MediaAnalysis::runBeatDetection);
    connect(&model.tempo(), &TempoGrid::bpmChanged, this, &TempoControls::showTempo);
    connect(&model.media(), &MediaAnalysis::beatDetectionConfidenceChanged, this,
            &TempoControls::showTempo);
    connect(&model.media(), &MediaAnalysis::isDetectingBPMChanged, this,
            &TempoControls::showDetection);
    connect(&model.media().waveformProvider(), &WaveformProvider::rawSamplesChanged, this,
            &TempoControls::showDetection);
    showTempo();
    showDetection();
}

QString TempoControls::bpmText(const std::optional<double>& bpm) {
    return bpm ? QLocale().toString(*bpm, 'g', QLocale::FloatingPointShortest) : QString();
}

// An empty field means no tempo; text that is no number brings the tempo back.
void TempoControls::commitTypedTempo() {
    const QString text = bpmField_->text().trimmed();
    if (text.isEmpty()) {
        model_->tempo().setBpm(std::nullopt);
        return;
    }
    bool isNumber = false;
    double bpm = QLocale().toDouble(text, &isNumber);
    if (!isNumber)
        bpm = QLocale::c().toDouble(text, &isNumber);
    if (isNumber)
        model_->tempo().setBpm(bpm);
    else
        showTempo();
}

void TempoControls::showTempo() {
    bpmField_->setText(bpmText(model_->tempo().bpm()));
    const std::optional<double>& confidence = model_->media().beatDetectionConfidence();
    QPalette palette = bpmField_->palette();
    palette.setColor(QPalette::Text, confidence
                                         ? SongEditorToolbarRules::confidenceColor(*confidence)
                                         : StageStyle::primaryText);
    bpmField_->setPalette(palette);
    confidenceDot_->setVisible(confidence.has_value());
    if (confidence) {
        confidenceDot_->setPixmap(dotPixmap(SongEditorToolbarRules::confidenceColor(*confidence),
                                            confidenceDotSize, devicePixelRatioF()));
        confidenceDot_->setToolTip(SongEditorToolbarRules::beatConfidenceMessage(*confidence));
    }
}

void TempoControls::showDetection() {
    const bool isDetecting = model_->media().isDetectingBPM();
    detectSpinner_->setVisible(isDetecting);
    detectButton_->setVisible(!isDetecting);
    detectButton_->setEnabled(!isDetecting &&
                              model_->media().waveformProvider().rawSamples() != nullptr);
}
