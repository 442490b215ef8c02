#include "song-editor/inspector/CameraLookSection.h"

#include "song-editor/inspector/SectionTitle.h"
#include "ui/StageStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int lookGridColumns = 2;
constexpr int lookGridSpacing = 4;

} // namespace

CameraLookSection::CameraLookSection(QWidget* parent)
    : QWidget(parent), builtInGrid_(makeGrid()),
      userTitle_(sectionTitle(QStringLiteral("USER PRESETS"), this)), userGrid_(makeGrid()) {
    setObjectName(QStringLiteral("CameraLookSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(sectionTitle(QStringLiteral("CAMERA LOOK"), this));
    layout->addLayout(builtInGrid_);
    layout->addSpacing(4);
    layout->addWidget(userTitle_);
    layout->addLayout(userGrid_);
    fill(builtInGrid_, CameraPreset::builtInPresets());
    setUserPresets({});
}

void CameraLookSection::setUserPresets(const QList<CameraPreset>& presets) {
    userPresets_ = presets;
    fill(userGrid_, presets);
    userTitle_->setVisible(!presets.isEmpty());
}

QGridLayout* CameraLookSection::makeGrid() {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(lookGridSpacing);
    grid->setVerticalSpacing(lookGridSpacing);
    for (int column = 0; column < lookGridColumns; ++column)
        grid->setColumnStretch(column, 1);
    return grid;
}

void CameraLookSection::fill(QGridLayout* grid, const QList<CameraPreset>& presets) {
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const CameraPreset& preset = presets[i];
        auto* button = new QPushButton(preset.name, this);
        button->setObjectName(preset.id.toString(QUuid::WithoutBraces));
        button->setFont(StageStyle::monospacedFont(9, QFont::Medium));
        button->setMinimumWidth(10);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this,
                [this, preset] { Q_EMIT presetChosen(preset); });
        grid->addWidget(button, int(i / lookGridColumns), int(i % lookGridColumns));
    }
}
