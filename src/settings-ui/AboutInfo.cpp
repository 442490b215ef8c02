/*
 * Supplies the About tab's texts and addresses as plain values, without any widgets. The maker's
 * addresses and the company name come from build macros, while the library credits are written out
 * here. The addresses pass from builtAddresses into links, which turns them into labelled URLs and
 * drops the empty ones; creditLine and linkText format single entries for display.
 */
#include "settings-ui/AboutInfo.h"

QString AboutInfo::tagline() {
    return QStringLiteral("Professional AV Trigger");
}

// The macros must expand to string literals, since QStringLiteral works at compile time. Values
// are matched to the struct's fields by position, so both orders must change together.
AboutInfo::MakerAddresses AboutInfo::builtAddresses() {
    return {QStringLiteral(CORVANEL_MAKER_WEBSITE_URL),
            QStringLiteral(CORVANEL_MAKER_SUPPORT_EMAIL),
            QStringLiteral(CORVANEL_MAKER_PRIVACY_URL), QStringLiteral(CORVANEL_MAKER_IMPRINT_URL)};
}

QList<AboutInfo::Link> AboutInfo::links(const MakerAddresses& addresses) {
    // The e-mail is tested before the prefix is added: "mailto:" with nothing behind it would
    // still be a non-empty URL and would pass the filter below.
    const Link all[] = {
        {QStringLiteral("Website"), QStringLiteral("safari"), QUrl(addresses.website)},
        {QStringLiteral("Support Email"), QStringLiteral("envelope"),
         addresses.supportEmail.isEmpty()
             ? QUrl()
             : QUrl(QStringLiteral("mailto:") + addresses.supportEmail)},
        {QStringLiteral("Privacy Policy"), QStringLiteral("hand.raised"),
         QUrl(addresses.privacyPolicy)},
        {QStringLiteral("Imprint"), QStringLiteral("building.columns"), QUrl(addresses.imprint)},
    };
    QList<Link> given;
    // A QUrl made from an empty string is empty, so a missing address drops its link. With only a
    // website and an imprint given, the result is those two, in that order.
    for (const Link& link : all)
        if (!link.url.isEmpty())
            given.append(link);
    return given;
}

QString AboutInfo::legalLine(int year) {
    // The company name is put in last, so a percent sign in it can't be taken for a placeholder.
    return QStringLiteral("© %1 %2").arg(year).arg(QStringLiteral(CORVANEL_COMPANY_NAME));
}

QList<AboutInfo::Acknowledgment> AboutInfo::acknowledgments() {
    return {
        {QStringLiteral("Qt 6"),
         QStringLiteral("Copyright © The Qt Company Ltd. and other contributors"),
         QStringLiteral("GNU LGPL v3"), QUrl(QStringLiteral("https://code.qt.io/"))},
        {QStringLiteral("FFmpeg"), QStringLiteral("Copyright © the FFmpeg developers"),
         QStringLiteral("GNU LGPL v2.1 or later / GPL v2 or later"),
         QUrl(QStringLiteral("https://git.ffmpeg.org/ffmpeg.git"))},
        {QStringLiteral("x265"), QStringLiteral("Copyright © MulticoreWare, Inc."),
         QStringLiteral("GNU GPL v2 or later"),
         QUrl(QStringLiteral("https://bitbucket.org/multicoreware/x265_git"))},
        {QStringLiteral("libarchive"), QStringLiteral("Copyright © Tim Kientzle and contributors"),
         QStringLiteral("BSD 2-Clause License"),
         QUrl(QStringLiteral("https://github.com/libarchive/libarchive"))},
        {QStringLiteral("libqrencode"), QStringLiteral("Copyright © Kentaro Fukuchi"),
         QStringLiteral("GNU LGPL v2.1 or later"),
         QUrl(QStringLiteral("https://github.com/fukuchi/libqrencode"))},
        {QStringLiteral("PipeWire"), QStringLiteral("Copyright © Wim Taymans and contributors"),
         QStringLiteral("MIT License"),
         QUrl(QStringLiteral("https://gitlab.freedesktop.org/pipewire/pipewire"))},
    };
}

QString AboutInfo::creditLine(const Acknowledgment& acknowledgment) {
    return acknowledgment.credit + QStringLiteral(" — ") + acknowledgment.licence;
}

QString AboutInfo::linkText(const QUrl& url) {
    QString text = url.toString();
    const QString scheme = QStringLiteral("https://");
    if (text.startsWith(scheme))
        text.remove(0, scheme.size());
    return text;
}
