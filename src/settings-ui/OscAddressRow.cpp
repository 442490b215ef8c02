/*
 * Builds one entry of the address list in two lines: address and arguments side by side, the
 * description beneath. The texts are fixed at construction, so OscInputSection makes new rows for
 * a new prefix; the getters read back from the labels.
 */
#include "settings-ui/OscAddressRow.h"

#include "ui/StageStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OscAddressRow::OscAddressRow(const QString& address, const QString& args, const QString& desc,
                             QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    const int captionSize = StageStyle::captionFont().pixelSize();
    address_ = StageStyle::label(address, StageStyle::monospacedFont(captionSize, QFont::DemiBold),
                                 StageStyle::accent);
    args_ =
        StageStyle::label(args, StageStyle::monospacedFont(captionSize), StageStyle::secondaryText);
    args_->setVisible(!args.isEmpty());
    line->addWidget(address_);
    line->addWidget(args_);
    line->addStretch();
    stack->addLayout(line);
    stack->addWidget(StageStyle::label(desc, StageStyle::systemFont(9), StageStyle::tertiaryText));
}

QString OscAddressRow::address() const {
    return address_->text();
}

QString OscAddressRow::args() const {
    // isHidden() looks at the label's own flag, so the answer holds even before the window is
    // shown, when isVisible() would be false for either kind of row.
    return args_->isHidden() ? QString() : args_->text();
}
