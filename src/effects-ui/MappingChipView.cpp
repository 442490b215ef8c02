/*
 * Lays out a preset's title, a two-by-two grid of buttons and the badges, and forwards each click
 * as a signal. What it shows comes in only through showPreset, which stores the two flags inside
 * changeLook; look() then combines them with the hover state and the tint.
 */
#include "effects-ui/MappingChipView.h"

#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int chipButtonHeight = 22;
constexpr int titleLines = 2;

QLabel* chipBadge(const QString& text, const QColor& tint, QWidget* parent) {
    QFont font = StageStyle::monospacedFont(8, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return StageStyle::label(text, font, tint, parent);
}
} // namespace

// The initializer list already calls button(). That works because the HoverCard base is complete
// by then and button() reads none of this class's fields; keep it so.
MappingChipView::MappingChipView(const QColor& tint, QWidget* parent)
    : HoverCard(parent), tint_(tint),
      title_(StageStyle::label({}, StageStyle::systemFont(11, QFont::DemiBold),
                               StageStyle::primaryText, this)),
      test_(button(QStringLiteral("play.fill"), tr("Test"))),
      learn_(button(QStringLiteral("dot.radiowaves.left.and.right"),
                    tr("Assign MIDI note (MIDI Learn)"))),
      edit_(button(QStringLiteral("slider.horizontal.3"), tr("Edit"))),
      delete_(button(QStringLiteral("trash"), tr("Delete"))),
      mapped_(chipBadge(QStringLiteral("MAPPED"), tint, this)),
      active_(chipBadge(QStringLiteral("ACTIVE"), tint, this)) {
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Limits the wrapped title to the height of two lines; the tooltip carries the full text for
    // longer names.
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * titleLines);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    buttons->addWidget(test_, 0, 0);
    buttons->addWidget(learn_, 0, 1);
    buttons->addWidget(edit_, 1, 0);
    buttons->addWidget(delete_, 1, 1);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    // The stretches at both ends keep the badges centred, whether one or both are visible.
    badges->addStretch(1);
    badges->addWidget(mapped_);
    badges->addWidget(active_);
    badges->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(title_);
    layout->addLayout(buttons);
    layout->addLayout(badges);

    connect(test_, &QToolButton::clicked, this, &MappingChipView::testRequested);
    connect(learn_, &QToolButton::clicked, this, &MappingChipView::midiLearnRequested);
    connect(edit_, &QToolButton::clicked, this, &MappingChipView::editRequested);
    connect(delete_, &QToolButton::clicked, this, &MappingChipView::deleteRequested);
    // Hides both badges and stores the first look. It has to come last, when the labels exist, and
    // in this constructor, where look() already resolves to this class.
    showPreset({}, false, false);
}

void MappingChipView::showPreset(const QString& title, bool isMapped, bool isActive) {
    title_->setText(title);
    title_->setToolTip(title);
    // Playing animates; being mapped or not alone changes the look at once.
    changeLook(isActive != isActive_, [this, isMapped, isActive] {
        // The fields may change only in here. Set before the call, isActive_ would be compared
        // with its own new value and playing would never animate.
        isMapped_ = isMapped;
        isActive_ = isActive;
    });
    // The badges are independent: a mapped preset that is playing shows both.
    mapped_->setVisible(isMapped);
    active_->setVisible(isActive);
}

QToolButton* MappingChipView::button(const QString& symbol, const QString& toolTip) {
    auto* button = new QToolButton(this);
    SymbolIcon::apply(*button, symbol);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setFixedHeight(chipButtonHeight);
    // Expanding lets the two columns share the chip's width, while the height stays fixed.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 5px; }")
                              .arg(StageStyle::white07.name(QColor::HexArgb)));
    return button;
}

// Read again at each step of a transition, so it should stay cheap and change nothing.
CardLook MappingChipView::look() const {
    return CardLook::presetChip(isMapped_, isActive_, isHovered(), tint_);
}
