#include "ui/SymbolIcon.h"

#include <QAbstractButton>
#include <QHash>

namespace {

// The theme the program relies on: Debian's Breeze icons, which name every icon below.
const QString installedTheme = QStringLiteral("breeze");

// Symbol name → freedesktop icon name. Add a row for each symbol a view shows; keep them sorted.
const QHash<QString, QString>& table() {
    static const QHash<QString, QString> symbols{
        {QStringLiteral("arrow.left.and.right.square"), QStringLiteral("zoom-fit-width")},
        {QStringLiteral("backward.end.fill"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("bolt.fill"), QStringLiteral("flash")},
        {QStringLiteral("chevron.down"), QStringLiteral("arrow-down")},
        {QStringLiteral("chevron.right"), QStringLiteral("arrow-right")},
        {QStringLiteral("lock.fill"), QStringLiteral("object-locked")},
        {QStringLiteral("lock.open"), QStringLiteral("object-unlocked")},
        {QStringLiteral("pause.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("plus.rectangle"), QStringLiteral("list-add")},
        {QStringLiteral("stop.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("trash"), QStringLiteral("edit-delete")},
    };
    return symbols;
}

} // namespace

namespace SymbolIcon {

void useInstalledTheme() {
    // Without a desktop session Qt knows no theme: name the installed one, and fall back to it
    // for icons a desktop's own theme lacks.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(installedTheme);
    QIcon::setFallbackThemeName(installedTheme);
}

QString themeIconName(const QString& symbolName) {
    return table().value(symbolName);
}

QIcon icon(const QString& symbolName) {
    const QString name = themeIconName(symbolName);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

void apply(QAbstractButton& button, const QString& symbolName) {
    button.setIcon(icon(symbolName));
    button.setProperty(symbolNameProperty, symbolName);
}

} // namespace SymbolIcon
