#pragma once

#include <QString>
#include <QVariant>

// What the program knows about itself: the values a desktop bundle would carry. Each value may be
// absent (an invalid QVariant); a value that is not a string counts as absent.
struct BundleInfo {
    QVariant displayName;
    QVariant name;
    QVariant shortVersion;
    QVariant buildNumber;

    // The values compiled into this program (project name and version from the build).
    static BundleInfo main();
};

// The display name: the display name, else the name, else "App".
QString appDisplayName(const BundleInfo& info = BundleInfo::main());

// "v<short version> (<build number>)", "v<short version>" without a build number, and
// "v—" when there is no short version.
QString appVersionString(const BundleInfo& info = BundleInfo::main());
