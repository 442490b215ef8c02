/*
 * Builds a header line and one row per effect of a category; a click on the header opens or closes
 * the rows through the reveal. The count is worked out afresh from the manager on each expand or
 * collapse and whenever one of the effects is switched, so no tally is kept here. Driver state is
 * pushed in from outside as two ID sets and handed to the rows by effect ID.
 */
#include "effects-ui/EffectCategorySection.h"

#include "effects-ui/EffectRow.h"
#include "effects-ui/EffectSectionCount.h"
#include "render/EffectManager.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/WidgetReveal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// HexArgb puts the alpha first, the order style sheets read in eight-digit colours: pure red at
// 0.2 becomes #33ff0000.
QString colorWithAlpha(QColor color, qreal alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color.name(QColor::HexArgb);
}
} // namespace

EffectCategorySection::EffectCategorySection(EffectCategory category, EffectManager& manager,
                                             const Clock& clock, QWidget* parent)
    : QWidget(parent), category_(category), manager_(manager), header_(new QToolButton(this)),
      countBadge_(StageStyle::label({}, StageStyle::monospacedFont(9, QFont::Bold),
                                    category.displayColor(), this)),
      body_(new QWidget(this)),
      bodyReveal_(new WidgetReveal(*body_, WidgetReveal::Motion::fadeAndGrow, true)) {
    const QColor color = category.displayColor();
    header_->setAutoRaise(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setText(category.rawValue());
    QFont titleFont = StageStyle::monospacedFont(10, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    header_->setFont(titleFont);
    header_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    countBadge_->setContentsMargins(5, 1, 5, 1);
    countBadge_->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px;").arg(colorWithAlpha(color, 0.2)));
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colorWithAlpha(Qt::white, 0.15)));

    auto* headerLine = new QHBoxLayout;
    headerLine->setContentsMargins(4, 10, 4, 2);
    headerLine->setSpacing(8);
    headerLine->addWidget(header_);
    headerLine->addWidget(countBadge_);
    // The stretch of 1 gives the divider the width that the title and badge leave over.
    headerLine->addWidget(divider, 1);

    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(6);
    for (const auto& [effectID, effect] : manager_.effectsInCategory(category_)) {
        auto* row = new EffectRow(effect, clock, body_);
        bodyLayout->addWidget(row);
        // The ID is kept beside the row so that showDrivers can look it up in the sets.
        rows_.append({effectID, row});
        // Follows the effect itself, so the badge stays right even when the effect is switched
        // while its row is hidden.
        connect(effect.get(), &VideoEffect::isOnChanged, this, &EffectCategorySection::showCount);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(headerLine);
    layout->addWidget(body_);
    connect(header_, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded_); });
    // Runs last, when the rows are in place, to set the first chevron, reveal state and badge
    // along the same path as a later click.
    setExpanded(true);
}

void EffectCategorySection::setExpanded(bool isExpanded) {
    isExpanded_ = isExpanded;
    SymbolIcon::apply(*header_, isExpanded ? QStringLiteral("chevron.down")
                                           : QStringLiteral("chevron.right"));
    bodyReveal_->setShown(isExpanded, StageStyle::quick());
    showCount();
}

void EffectCategorySection::showDrivers(const QSet<QString>& midiActiveEffectIDs,
                                        const QSet<QString>& automatedEffectIDs) {
    // An ID missing from a set passes false, so each call replaces the former driver state instead
    // of adding to it.
    for (const auto& [effectID, row] : rows_)
        row->setDrivers(midiActiveEffectIDs.contains(effectID),
                        automatedEffectIDs.contains(effectID));
}

void EffectCategorySection::showCount() {
    const QString text = EffectSectionCount::badgeText(
        isExpanded_, EffectSectionCount::activeCount(manager_, category_));
    countBadge_->setText(text);
    // Hidden when there is no text, since its padding and background would otherwise show as an
    // empty pill.
    countBadge_->setVisible(!text.isEmpty());
}
