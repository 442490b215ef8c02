/*
 * Builds the whole export sheet in the constructor, from a project name and counts taken
 * beforehand, and afterwards only reports what was entered. It starts no export itself: the
 * buttons end the dialog with accept or reject, and the caller then reads the name and the choice.
 * The counts become text once, so a setlist changed while the sheet is open does not alter them.
 * Only the note on optimized videos comes and goes, following its check box.
 */
#include "bundle-ui/BundleExportSheet.h"

#include "ui/StageCallout.h"
#include "ui/StageStyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* sheetDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 40%);"));
    return line;
}

} // namespace

// For 3 videos and 1 shader the untranslated counts label reads "3 video(s)    1 shader(s)".
BundleExportSheet::BundleExportSheet(const QString& projectName, BundleExportCounts counts,
                                     QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(projectName, this)),
      optimized_(new QCheckBox(tr("Include optimized videos"), this)),
      note_(new StageCallout(StageCallout::Kind::info,
                             tr("Optimized videos save re-transcoding time on the target machine "
                                "but increase the bundle size significantly."),
                             this)),
      counts_(StageStyle::label(
          tr("%1 video(s)    %2 shader(s)").arg(counts.videoCount).arg(counts.shaderCount),
          StageStyle::captionFont(), StageStyle::secondaryText, this)),
      export_(new QPushButton(tr("Export"), this)) {
    setWindowTitle(tr("Export Project Bundle"));
    setFixedWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(StageStyle::label(tr("Export Project Bundle"), StageStyle::headlineFont(),
                                        StageStyle::primaryText, this));
    QLabel* about = StageStyle::label(tr("Creates a portable .corvanel file containing your "
                                         "setlist, videos, and custom shaders."),
                                      StageStyle::captionFont(), StageStyle::secondaryText, this);
    // The fixed width of 400 less two margins of 20 leaves 360 pixels, so the sentence has to
    // wrap.
    about->setWordWrap(true);
    layout->addWidget(about);
    layout->addWidget(sheetDivider(this));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(StageStyle::label(tr("Bundle Name"), StageStyle::captionFont(),
                                         StageStyle::secondaryText, this));
    // The same word that BundleCommands::exportAs puts in place of an empty name.
    name_->setPlaceholderText(tr("Project"));
    name_->setMaximumWidth(200);
    nameRow->addWidget(name_);
    layout->addLayout(nameRow);
    layout->addWidget(optimized_);
    layout->addWidget(note_);
    // The box starts unchecked and toggled is emitted only on a change, so the first state of the
    // note has to be set by hand.
    note_->setVisible(false);
    connect(optimized_, &QCheckBox::toggled, note_, &QWidget::setVisible);
    layout->addWidget(sheetDivider(this));
    layout->addWidget(counts_);
    // Without such songs the pointer stays null and the notice takes no room in the layout.
    if (counts.isfSongCount > 0) {
        isfNotice_ = new StageCallout(StageCallout::Kind::warn, counts.isfNotice(), this);
        layout->addWidget(isfNotice_);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    // Push buttons in a dialog are auto-default, Cancel included; this settles that Return in the
    // name field presses Export.
    export_->setDefault(true);
    connect(export_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(export_);
    layout->addLayout(buttons);
}

QString BundleExportSheet::projectName() const {
    return name_->text();
}

bool BundleExportSheet::includesOptimized() const {
    return optimized_->isChecked();
}
