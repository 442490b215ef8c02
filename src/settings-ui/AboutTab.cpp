/*
 * Builds the About page once, as a scrolling column of cards, from the texts that AboutInfo
 * supplies. The constructor adds the cards from top to bottom, and that order also fixes the order
 * of links_, which the links card and the acknowledgments card both append to. The legal line is
 * created empty and gets its text each time the tab is shown.
 */
#include "settings-ui/AboutTab.h"

#include "platform/AppIdentity.h"
#include "settings-ui/AboutInfo.h"
#include "settings-ui/SettingsLayout.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int badgeSide = 54, iconSide = 44;

// The application's icon on a faint accent disc.
QPixmap iconBadge() {
    QPixmap badge(badgeSide, badgeSide);
    // A new pixmap has undefined contents, so without this fill the corners outside the disc could
    // show garbage.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = StageStyle::accent;
    disc.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(badge.rect());
    // Centres the icon on the disc: (54 - 44) / 2 leaves a margin of 5 pixels on each side.
    const QRect icon((badgeSide - iconSide) / 2, (badgeSide - iconSide) / 2, iconSide, iconSide);
    QPainterPath rounded;
    rounded.addRoundedRect(icon, 12, 12);
    // The clip is set only after the disc is drawn; set earlier, it would cut the disc to the
    // icon's rounded square as well.
    painter.setClipPath(rounded);
    QGuiApplication::windowIcon().paint(&painter, icon);
    return badge;
}

QLabel* headline(const QString& text) {
    return StageStyle::label(text, StageStyle::headlineFont(), StageStyle::primaryText);
}

// A link that opens its address in the desktop's default program.
QLabel* linkLabel(const QString& text, const QUrl& url, const QFont& font) {
    // The address and the text are escaped because they are placed inside HTML. All three values
    // go into one arg call, which replaces the markers in a single pass; with chained calls, an
    // encoded space ("%20") in the address would itself be read as a marker.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color: %2;\">%3</a>")
                                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                     StageStyle::accent.name(), text.toHtmlEscaped()));
    link->setFont(font);
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    return link;
}

} // namespace

AboutTab::AboutTab(QWidget* parent) : QScrollArea(parent) {
    QVBoxLayout* column = SettingsLayout::scrollingColumn(this, 14);
    addIdentityCard(column);
    addLinksCard(column);
    QVBoxLayout* legal = SettingsLayout::card(column, QString(), 8);
    legal->addWidget(headline(tr("Legal")));
    // Stays empty until showEvent fills it in.
    legal_ = StageStyle::label(QString(), StageStyle::captionFont(), StageStyle::secondaryText);
    legal->addWidget(legal_);
    addAcknowledgmentsCard(column);
}

void AboutTab::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // Reading the date here rather than in the constructor lets a program left running over New
    // Year show the new year the next time the tab appears.
    legal_->setText(AboutInfo::legalLine(QDate::currentDate().year()));
}

void AboutTab::addIdentityCard(QVBoxLayout* column) {
    QVBoxLayout* card = SettingsLayout::card(column, tr("About"), 14);
    QHBoxLayout* line = SettingsLayout::row(card, 14);
    auto* icon = new QLabel;
    icon->setPixmap(iconBadge());
    line->addWidget(icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QFont title = StageStyle::systemFont(20, QFont::Bold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    names->addWidget(StageStyle::label(appDisplayName(), title, StageStyle::primaryText));
    names->addWidget(StageStyle::label(AboutInfo::tagline(), StageStyle::captionFont(),
                                       StageStyle::secondaryText));
    // Takes up the spare height, so the version sits at the bottom of the column, apart from the
    // name and tagline.
    names->addStretch();
    version_ =
        StageStyle::label(appVersionString(), StageStyle::calloutFont(), StageStyle::secondaryText);
    names->addWidget(version_);
    line->addLayout(names, 1);
}

// Only the maker's pages the build names; no card when it names none.
void AboutTab::addLinksCard(QVBoxLayout* column) {
    const QList<AboutInfo::Link> links = AboutInfo::links();
    // Returns before the card is made, so no heading is left standing over an empty list.
    if (links.isEmpty())
        return;
    QVBoxLayout* card = SettingsLayout::card(column, QString(), 10);
    card->addWidget(headline(tr("Links")));
    for (const AboutInfo::Link& link : links) {
        QHBoxLayout* line = SettingsLayout::row(card, 6);
        line->addWidget(new SymbolView(link.symbol, 16, QColor()));
        links_.append(linkLabel(link.label, link.url, QFont()));
        line->addWidget(links_.last());
        line->addStretch();
    }
}

void AboutTab::addAcknowledgmentsCard(QVBoxLayout* column) {
    QVBoxLayout* card = SettingsLayout::card(column, QString(), 12);
    card->addWidget(headline(tr("Open Source Acknowledgments")));
    const QList<AboutInfo::Acknowledgment> entries = AboutInfo::acknowledgments();
    // Counts by index so that a divider goes between entries but not above the first: six entries
    // get five dividers.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            card->addWidget(SettingsLayout::divider());
        auto* entry = new QVBoxLayout;
        entry->setSpacing(3);
        QFont name = StageStyle::systemFont(12, QFont::DemiBold);
        entry->addWidget(StageStyle::label(entries[i].name, name, StageStyle::primaryText));
        QLabel* credit = StageStyle::label(AboutInfo::creditLine(entries[i]),
                                           StageStyle::captionFont(), StageStyle::secondaryText);
        // Lets a long credit and licence line break instead of widening the page.
        credit->setWordWrap(true);
        entry->addWidget(credit);
        // The label shows the shortened address, while the link itself keeps the full one.
        links_.append(linkLabel(AboutInfo::linkText(entries[i].sourcePage), entries[i].sourcePage,
                                StageStyle::captionFont()));
        entry->addWidget(links_.last());
        card->addLayout(entry);
    }
}
