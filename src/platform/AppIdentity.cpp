/*
 * Builds the program's name and version texts from compiled-in values, passing each through
 * stringOf so that an absent, non-string or empty value gives way to the next choice.
 */
#include "platform/AppIdentity.h"

namespace {

// A value counts only when it is a non-empty string.
std::optional<QString> stringOf(const QVariant& value) {
    // The type is tested first because toString would turn a number such as 42 into text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

BundleInfo BundleInfo::main() {
    BundleInfo info;
    info.displayName = QStringLiteral("Corvanel");
    info.name = QStringLiteral("Corvanel");
    info.shortVersion = QStringLiteral(CORVANEL_VERSION);
    info.buildNumber = QStringLiteral(CORVANEL_BUILD_NUMBER);
    return info;
}

QString appDisplayName(const BundleInfo& info) {
    if (auto displayName = stringOf(info.displayName))
        return *displayName;
    if (auto name = stringOf(info.name))
        return *name;
    return QStringLiteral("App");
}

QString appVersionString(const BundleInfo& info) {
    const auto shortVersion = stringOf(info.shortVersion);
    // A build number alone is not shown. With both, "1.2" and "34" give "v1.2 (34)".
    if (!shortVersion)
        return QStringLiteral("v\u2014");
    if (auto build = stringOf(info.buildNumber))
        return QStringLiteral("v%1 (%2)").arg(*shortVersion, *build);
    return QStringLiteral("v") + *shortVersion;
}
