/*
 * Connects the OSC card's controls to an OscTriggerSource, which holds the values; the widgets
 * only show them. Edits go to the source's setters, and its change signals come back through
 * showPort(), showPrefix() and showState(), whichever part of the program made the change. A field
 * that has the focus is not overwritten by those methods, so each field is refreshed separately
 * when its editing finishes. The constructor has to build the address table before the first
 * showPrefix(), which fills it.
 */
#include "settings-ui/OscInputSection.h"

#include "settings-ui/OscAddressRow.h"
#include "settings-ui/OscAddressTable.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "settings-ui/SettingsNumbers.h"
#include "triggers/OscTriggerSource.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

OscInputSection::OscInputSection(OscTriggerSource& oscTriggerSource, QWidget* parent)
    : QGroupBox(tr("OSC Input"), parent), source_(oscTriggerSource),
      enabled_(new SwitchButton(tr("Enable OSC Listener"))), details_(new QWidget),
      port_(new QLineEdit),
      channel_(SettingsLayout::picker(PickerItems::channels(tr("Omni (All)")))),
      prefix_(new QLineEdit), state_(new SymbolLabel) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    enabled_->setToolTip(tr("Receive triggers via OSC (Open Sound Control) over UDP."));
    content->addWidget(enabled_);
    content->addWidget(details_);

    QVBoxLayout* details = SettingsLayout::detailsColumn(details_);
    details->addWidget(SettingsLayout::divider());
    port_->setPlaceholderText(QStringLiteral("9000"));
    StageTextFieldStyle::apply(port_, 72, Qt::AlignRight);
    SettingsLayout::titledRow(details, tr("UDP Port"), port_);
    channel_->setToolTip(
        tr("MIDI channel assigned to incoming OSC events. Omni ignores channel filtering."));
    SettingsLayout::titledRow(details, tr("Channel"), channel_);
    prefix_->setPlaceholderText(QStringLiteral("/corvanel"));
    StageTextFieldStyle::apply(prefix_, 160, Qt::AlignLeading);
    prefix_->setToolTip(tr("OSC namespace prefix. Use different prefixes for multi-app setups."));
    SettingsLayout::titledRow(details, tr("Address Prefix"), prefix_);
    details->addWidget(SettingsLayout::divider());
    details->addWidget(state_);
    details->addWidget(makeAddressTable());
    details->addWidget(new StageCallout(
        StageCallout::Kind::info,
        tr("OSC uses no standard address scheme — these are Corvanel-specific. Arguments use "
           "int32 type tags. Velocity defaults to 127 if omitted. A firewall may block UDP on "
           "first use — allow the port to enable OSC input.")));

    // Both bindings show the current value at once and then follow the source, so the switch and
    // the picker need no show method here.
    SettingsBindings::bindSwitch(enabled_, source_, &OscTriggerSource::isEnabled,
                                 &OscTriggerSource::setEnabled,
                                 &OscTriggerSource::isEnabledChanged);
    SettingsBindings::bindChoice(channel_, source_, &OscTriggerSource::channel,
                                 &OscTriggerSource::setChannel, &OscTriggerSource::channelChanged);
    // Text that is no port leaves the source alone: after "70000" the stored port simply reappears
    // in the field.
    connect(port_, &QLineEdit::editingFinished, &source_, [this] {
        if (const auto port = SettingsNumbers::portFromText(port_->text()))
            source_.setPort(*port);
        // On Return the field still has the focus, so showPort() would skip it; the text is
        // therefore set here, whether or not the port was accepted.
        port_->setText(SettingsNumbers::numberText(source_.port()));
    });
    // textEdited fires for typing but not for setText(), so showing a prefix never writes it back
    // to the source.
    connect(prefix_, &QLineEdit::textEdited, &source_, &OscTriggerSource::setAddressPrefix);
    connect(prefix_, &QLineEdit::editingFinished, this,
            [this] { prefix_->setText(source_.addressPrefix()); });
    // The details follow the source rather than the switch, so they also open and close when the
    // listener is enabled from elsewhere.
    connect(&source_, &OscTriggerSource::isEnabledChanged, this,
            [this] { details_->setVisible(source_.isEnabled()); });
    connect(&source_, &OscTriggerSource::portChanged, this, &OscInputSection::showPort);
    connect(&source_, &OscTriggerSource::addressPrefixChanged, this, &OscInputSection::showPrefix);
    connect(&source_, &OscTriggerSource::serverStateChanged, this, &OscInputSection::showState);
    // The signals report changes only, so the present values are shown once by hand. By now
    // details_ sits in the card's layout and has a parent; without one, showing it would open a
    // separate window.
    details_->setVisible(source_.isEnabled());
    showPort();
    showPrefix();
    showState();
}

QList<OscAddressRow*> OscInputSection::addressRows() const {
    // Only direct children of the type are collected, which leaves out the table's title label.
    return addressTable_->findChildren<OscAddressRow*>(Qt::FindDirectChildrenOnly);
}

QWidget* OscInputSection::makeAddressTable() {
    addressTable_ = new QWidget;
    addressTable_->setObjectName(QStringLiteral("oscAddressTable"));
    addressTable_->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the labels and rows inside do not inherit the border
    // and background.
    addressTable_->setStyleSheet(
        QStringLiteral("#oscAddressTable { background: rgba(255, 255, 255, 6%); border: 1px solid "
                       "rgba(255, 255, 255, 12%); border-radius: 6px; }"));
    addressRows_ = new QVBoxLayout(addressTable_);
    addressRows_->setContentsMargins(10, 10, 10, 10);
    addressRows_->setSpacing(6);
    QFont title = StageStyle::captionFont();
    title.setWeight(QFont::DemiBold);
    addressRows_->addWidget(
        StageStyle::label(tr("Supported OSC Addresses"), title, StageStyle::primaryText));
    return addressTable_;
}

void OscInputSection::showPort() {
    if (!port_->hasFocus())
        port_->setText(SettingsNumbers::numberText(source_.port()));
}

// The rows are made again for the new prefix; the field is left alone while the performer types.
void OscInputSection::showPrefix() {
    if (!prefix_->hasFocus())
        prefix_->setText(source_.addressPrefix());
    // Deleting a row also takes it out of its parent and the layout, while the title stays first.
    // addressRows() returns a list of its own, so the deletions do not disturb the iteration.
    qDeleteAll(addressRows());
    for (const OscAddressTable::Row& row : OscAddressTable::rows(source_.addressPrefix()))
        addressRows_->addWidget(new OscAddressRow(row.address, row.args, row.desc, addressTable_));
}

void OscInputSection::showState() {
    const OscAddressTable::StateLook look = OscAddressTable::stateLook(source_.serverState());
    state_->show(look.symbol, look.text, look.color);
}
