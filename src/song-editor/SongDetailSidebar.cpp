/*
 * Fills a strip with one button for each listed case of SongDetailTab and keeps their marks in
 * line with the model. A click only changes the model's selected tab; the highlight follows when
 * selectedTabChanged leads back to showTabs.
 */
#include "song-editor/SongDetailSidebar.h"

#include "song-editor/SidebarTabButton.h"
#include "song-editor/model/SongEditorViewModel.h"

#include <QPainter>
#include <QVBoxLayout>

SongDetailSidebar::SongDetailSidebar(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("SongDetailSidebar"));
    setFixedWidth(stripWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(2);
    for (const SongDetailTab tab : EnumRawValues<SongDetailTab>::table.cases()) {
        auto* button = new SidebarTabButton(tab, this);
        connect(button, &SidebarTabButton::clicked, &model,
                [&model, tab] { model.setSelectedTab(tab); });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        buttons_.append(button);
    }
    layout->addStretch(1);
    connect(&model, &SongEditorViewModel::selectedTabChanged, this, &SongDetailSidebar::showTabs);
    connect(&model.midiSettings(), &MidiSettingsEdit::hasMetadataChangesChanged, this,
            &SongDetailSidebar::showTabs);
    connect(&model.document(), &ChoreographyDocument::isChoreographyDirtyChanged, this,
            &SongDetailSidebar::showTabs);
    // The signals report changes only, so the initial marks need this call, made once the buttons
    // exist.
    showTabs();
}

// Recomputes both marks on every button whichever signal came in, so a change of tab clears the
// old highlight and sets the new one in a single pass.
void SongDetailSidebar::showTabs() {
    for (SidebarTabButton* button : buttons_) {
        button->setSelected(button->tab() == model_->selectedTab());
        button->setDirty(button->tab() == SongDetailTab::midiPlayback
                             ? model_->midiSettings().hasMetadataChanges()
                             : model_->document().isChoreographyDirty());
    }
}

void SongDetailSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.3f));
}
