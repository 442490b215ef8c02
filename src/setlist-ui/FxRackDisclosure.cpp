/*
 * A header button shows or hides the body, and each change is written to the settings. The content
 * is built by a stored maker function, run at the first moment when the section is expanded and
 * the maker is known, whichever comes last.
 */
#include "setlist-ui/FxRackDisclosure.h"

#include "platform/UserDefaults.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int inset = 10;
constexpr qreal cornerRadius = 12;
constexpr int minimumContentHeight = 400;
} // namespace

FxRackDisclosure::FxRackDisclosure(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), defaults_(defaults), header_(new QToolButton(this)),
      body_(new QWidget(this)) {
    header_->setText(tr("FX Rack"));
    header_->setCheckable(true);
    header_->setAutoRaise(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setFont(StageStyle::headlineFont());
    SymbolIcon::apply(*header_, QStringLiteral("slider.horizontal.3"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(header_, 0, Qt::AlignLeft);
    layout->addWidget(body_);

    const bool isExpanded = defaults_.boolForKey(expandedKey);
    header_->setChecked(isExpanded);
    body_->setVisible(isExpanded);
    // Connected after the stored state is restored, so that restoring it does not write the
    // setting again.
    connect(header_, &QToolButton::toggled, this, &FxRackDisclosure::setExpanded);
}

bool FxRackDisclosure::isExpanded() const {
    return header_->isChecked();
}

void FxRackDisclosure::setExpanded(bool isExpanded) {
    // When this changes the button, toggled calls setExpanded again from inside; there the button
    // already has the value, so the nesting ends after one level.
    header_->setChecked(isExpanded);
    if (isExpanded)
        makeContentOnce();
    body_->setVisible(isExpanded);
    defaults_.setBool(expandedKey, isExpanded);
}

void FxRackDisclosure::setContentMaker(std::function<QWidget*()> makeContent) {
    makeContent_ = std::move(makeContent);
    if (isExpanded())
        makeContentOnce();
}

void FxRackDisclosure::makeContentOnce() {
    if (!makeContent_)
        return;
    // The maker is emptied before it runs, so later expansions return early above and the body
    // gets its layout once.
    QWidget* content = std::exchange(makeContent_, nullptr)();
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(body_);
    content->setMinimumHeight(minimumContentHeight);
    layout->addWidget(content);
}

void FxRackDisclosure::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(StageStyle::surfaceStroke, 1));
    painter.setBrush(StageStyle::white04);
    // Half a pixel inwards, the 1-pixel outline fills whole pixels and stays inside the widget: at
    // a width of 200 it runs from 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                            cornerRadius);
}
