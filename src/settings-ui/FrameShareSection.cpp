/*
 * Builds a settings card around one shared output manager and keeps the two in step. The switch is
 * bound to the manager's enabled flag, and the name is handed over when its editing ends. The
 * manager's changed signal leads back to showShare, which redraws the details from the manager's
 * present state, so the widgets keep no settings of their own. The manager is held by reference
 * and must outlive the card.
 */
#include "settings-ui/FrameShareSection.h"

#include "output/SyphonOutputManager.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FrameShareSection::FrameShareSection(SyphonOutputManager& syphonManager, QWidget* parent)
    : QGroupBox(tr("Frame Sharing"), parent), syphonManager_(syphonManager),
      enabled_(new SwitchButton(tr("Share Output via PipeWire"))), details_(new QWidget),
      name_(new QLineEdit), clients_(new SymbolLabel) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    enabled_->setToolTip(tr("Share the video output with other programs (streaming, recording, "
                            "mapping) as a PipeWire video source."));
    content->addWidget(enabled_);
    content->addWidget(details_);

    QVBoxLayout* details = SettingsLayout::detailsColumn(details_);
    QHBoxLayout* nameRow = SettingsLayout::row(details, 8);
    nameRow->addWidget(SettingsLayout::secondaryLabel(tr("Stream Name")));
    name_->setPlaceholderText(SyphonOutputManager::defaultServerName);
    StageTextFieldStyle::apply(name_, 180, Qt::AlignLeading);
    nameRow->addWidget(name_);
    nameRow->addStretch();
    details->addWidget(clients_);
    details->addWidget(new StageCallout(
        StageCallout::Kind::info,
        tr("Press Go Live to start sharing. Works with or without an external display. The "
           "share always carries the flat video — projection geometry is applied to the display "
           "output only.")));

    SettingsBindings::bindSwitch(enabled_, syphonManager_, &SyphonOutputManager::isEnabled,
                                 &SyphonOutputManager::setIsEnabled, &SyphonOutputManager::changed);
    connect(name_, &QLineEdit::editingFinished, &syphonManager_, [this] {
        // Editing also finishes when the field merely loses the focus. An unchanged name stops
        // here, so that tabbing through the field does not set it again.
        if (name_->text() != syphonManager_.serverName())
            syphonManager_.setServerName(name_->text());
    });
    connect(&syphonManager_, &SyphonOutputManager::changed, this, &FrameShareSection::showShare);
    // The signal tells only of later changes, so the first state is drawn by hand.
    showShare();
}

void FrameShareSection::showShare() {
    details_->setVisible(syphonManager_.isEnabled());
    // The changed signal can arrive while a name is being typed, and setText would then replace
    // the half-typed text with the stored name.
    if (!name_->hasFocus())
        name_->setText(syphonManager_.serverName());
    if (syphonManager_.hasClients())
        clients_->show(QStringLiteral("link.circle.fill"), tr("Client(s) connected"),
                       StageStyle::green);
    else
        clients_->show(QStringLiteral("link.circle"), tr("No clients connected"),
                       StageStyle::secondaryText);
}
