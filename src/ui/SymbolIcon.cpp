#include "ui/SymbolIcon.h"

#include <QAbstractButton>
#include <QHash>

namespace {

// The theme the program relies on: Debian's Breeze icons, which name every icon below, in their
// light-on-dark variant for the dark stage.
const QString installedTheme = QStringLiteral("breeze-dark");

// Symbol name → freedesktop icon name. Add a row for each symbol a view shows; keep them sorted.
const QHash<QString, QString>& table() {
    static const QHash<QString, QString> symbols{
        {QStringLiteral("bolt.fill"), QStringLiteral("flash")},
        {QStringLiteral("checkmark"), QStringLiteral("checkmark")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up")},
        {QStringLiteral("doc.text"), QStringLiteral("text-x-generic")},
        {QStringLiteral("dot.circle"), QStringLiteral("draw-circle")},
        {QStringLiteral("dot.circle.fill"), QStringLiteral("media-record")},
        {QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("network-wireless")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("film"), QStringLiteral("video-x-generic")},
        {QStringLiteral("list.bullet.rectangle"), QStringLiteral("view-list-details")},
        {QStringLiteral("play.circle.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("plus"), QStringLiteral("list-add")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("adjustlevels")},
        {QStringLiteral("sparkles"), QStringLiteral("draw-star")},
        {QStringLiteral("stop.circle.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("stop.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("trash"), QStringLiteral("edit-delete")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("tools-wizard")},
        {QStringLiteral("waveform.path"), QStringLiteral("view-media-visualization")},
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
