/*
 * Builds a row from left to right: the status symbol, a column with the title line above the
 * optional detail, and the trash button. The contents are fixed at construction, so a changed
 * shader needs a new row. The row removes nothing itself; it only passes the click on through
 * removeRequested().
 */
#include "settings-ui/ShaderRow.h"

#include "ui/ClampedLabel.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int detailLines = 2;

} // namespace

ShaderRow::ShaderRow(const QString& name, bool hasError, const std::optional<QString>& badge,
                     const std::optional<ShaderRowDetail>& detail, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The symbol is sized from the caption font, so it grows with it: a caption of 11 pixels would
    // give a symbol of 15.
    const int symbolSize = StageStyle::captionFont().pixelSize() + 4;
    // The symbol follows hasError while the detail's colour follows detail->isError; the caller
    // has to pass values that agree.
    row->addWidget(new SymbolView(hasError ? QStringLiteral("exclamationmark.triangle.fill")
                                           : QStringLiteral("checkmark.circle.fill"),
                                  symbolSize, hasError ? StageStyle::orange : StageStyle::green));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    name_ = new ClampedLabel(name, 1);
    StageStyle::setTextStyle(*name_, StageStyle::systemFont(13, QFont::Medium),
                             StageStyle::primaryText);
    title->addWidget(name_);
    if (badge) {
        auto* badgeLabel =
            StageStyle::label(*badge, StageStyle::systemFont(10), StageStyle::accent);
        badgeLabel->setObjectName(QStringLiteral("typeBadge"));
        badgeLabel->setContentsMargins(5, 1, 5, 1);
        badgeLabel->setStyleSheet(QStringLiteral("background: rgba(89, 138, 199, 38); "
                                                 "border-radius: 7px;"));
        title->addWidget(badgeLabel);
    }
    // Keeps the badge right beside the name instead of spreading the two over the line.
    title->addStretch();
    texts->addLayout(title);
    // Without a detail, detail_ stays null, so users of detailLabel() must check it.
    if (detail) {
        detail_ = new ClampedLabel(detail->text, detailLines);
        StageStyle::setTextStyle(*detail_, StageStyle::captionFont(),
                                 detail->isError ? StageStyle::red : StageStyle::secondaryText);
        texts->addWidget(detail_);
    }
    // The stretch factor gives the texts the width that the symbol and the trash button leave,
    // which keeps the button at the right edge.
    row->addLayout(texts, 1);

    auto* remove = new QToolButton;
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Remove this shader"));
    SymbolIcon::apply(*remove, QStringLiteral("trash"));
    connect(remove, &QToolButton::clicked, this, &ShaderRow::removeRequested);
    remove_ = remove;
    row->addWidget(remove);
}
