#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// What the About tab tells: the maker's addresses and name (build settings), the legal line, and
// the libraries the program ships with their licences.
class AboutInfo {
public:
    struct Link {
        QString label;
        QString symbol;
        QUrl url;
    };
    // The maker's addresses as the build gives them; an empty one has no link.
    struct MakerAddresses {
        QString website;
        QString supportEmail;
        QString privacyPolicy;
        QString imprint;
    };
    struct Acknowledgment {
        QString name;
        QString credit;
        QString licence;
        QUrl sourcePage;
    };

    static QString tagline();
    static MakerAddresses builtAddresses();
    // Website, support e-mail ("mailto:"), privacy policy and imprint, in the order shown; only
    // those whose address is given.
    static QList<Link> links(const MakerAddresses& addresses = builtAddresses());
    // "© <year> <company>".
    static QString legalLine(int year);
    static QList<Acknowledgment> acknowledgments();
    // "<credit> — <licence>".
    static QString creditLine(const Acknowledgment& acknowledgment);
    // The address without its leading "https://".
    static QString linkText(const QUrl& url);
};
