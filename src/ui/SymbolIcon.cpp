/*
 * Turns symbol names into theme icons through one lookup table, plain or filled with a single
 * colour. A plain request goes from icon() through themeIconName() to the table, then to
 * QIcon::fromTheme; a tinted one takes that same icon, renders it at one size and recolours the
 * picture. The two apply functions put the result on a button and record the symbol's name there.
 * useInstalledTheme sets the application-wide theme names that these lookups depend on, so it has
 * to run before them.
 */
#include "ui/SymbolIcon.h"

#include <QAbstractButton>
#include <QHash>
#include <QPainter>

namespace {

// The theme the program relies on: Debian's Breeze icons, which name every icon below, in their
// light-on-dark variant for the dark stage.
const QString installedTheme = QStringLiteral("breeze-dark");

// Symbol name → freedesktop icon name. Add a row for each symbol a view shows; keep them sorted.
const QHash<QString, QString>& table() {
    // Built on the first call and kept until the program ends, so callers can hold the returned
    // reference. Several symbols may share a theme icon ("play.fill" and "play.circle" both give
    // "media-playback-start"), so a symbol can't be found back from its icon name. Symbols
    // themselves have to be unique: in a QHash a second row with the same key replaces the first.
    static const QHash<QString, QString> symbols{
        {QStringLiteral("antenna.radiowaves.left.and.right.circle"),
         QStringLiteral("network-wireless-disconnected")},
        {QStringLiteral("antenna.radiowaves.left.and.right.circle.fill"),
         QStringLiteral("network-wireless")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("edit-undo")},
        {QStringLiteral("arrow.left.and.right"), QStringLiteral("zoom-fit-width")},
        {QStringLiteral("arrow.left.and.right.square"), QStringLiteral("zoom-fit-width")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("view-refresh")},
        {QStringLiteral("arrow.up.arrow.down.circle"), QStringLiteral("document-swap")},
        {QStringLiteral("backward.end.fill"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("bolt.fill"), QStringLiteral("flash")},
        {QStringLiteral("building.columns"), QStringLiteral("view-bank")},
        {QStringLiteral("camera"), QStringLiteral("camera-web")},
        {QStringLiteral("checkerboard.rectangle"), QStringLiteral("grid-rectangular")},
        {QStringLiteral("checkmark"), QStringLiteral("checkmark")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up")},
        {QStringLiteral("circle.dotted"), QStringLiteral("draw-circle")},
        {QStringLiteral("clock.badge"), QStringLiteral("player-time")},
        {QStringLiteral("cpu"), QStringLiteral("cpu")},
        {QStringLiteral("display.2"), QStringLiteral("video-display")},
        {QStringLiteral("doc.badge.plus"), QStringLiteral("document-new")},
        {QStringLiteral("doc.text"), QStringLiteral("text-x-generic")},
        {QStringLiteral("dot.circle"), QStringLiteral("draw-circle")},
        {QStringLiteral("dot.circle.fill"), QStringLiteral("media-record")},
        {QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("network-wireless")},
        {QStringLiteral("envelope"), QStringLiteral("mail-message")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("eye.slash"), QStringLiteral("view-hidden")},
        {QStringLiteral("eye.slash.fill"), QStringLiteral("view-hidden")},
        {QStringLiteral("film"), QStringLiteral("video-x-generic")},
        {QStringLiteral("flame.fill"), QStringLiteral("hotspot")},
        {QStringLiteral("folder"), QStringLiteral("document-open")},
        {QStringLiteral("gearshape"), QStringLiteral("configure")},
        {QStringLiteral("hand.raised"), QStringLiteral("security-high")},
        {QStringLiteral("hourglass"), QStringLiteral("chronometer")},
        {QStringLiteral("info.circle"), QStringLiteral("help-about")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("dialog-information")},
        {QStringLiteral("internaldrive"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("keyboard"), QStringLiteral("input-keyboard")},
        {QStringLiteral("link.circle"), QStringLiteral("network-disconnect")},
        {QStringLiteral("link.circle.fill"), QStringLiteral("network-connect")},
        {QStringLiteral("list.bullet.rectangle"), QStringLiteral("view-media-playlist")},
        {QStringLiteral("lock.fill"), QStringLiteral("object-locked")},
        {QStringLiteral("lock.open"), QStringLiteral("object-unlocked")},
        {QStringLiteral("memorychip"), QStringLiteral("media-flash")},
        {QStringLiteral("minus.circle"), QStringLiteral("list-remove")},
        {QStringLiteral("minus.magnifyingglass"), QStringLiteral("zoom-out")},
        {QStringLiteral("music.note.list"), QStringLiteral("audio-x-generic")},
        {QStringLiteral("pause.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("perspective"), QStringLiteral("perspective")},
        {QStringLiteral("photo"), QStringLiteral("photo")},
        {QStringLiteral("pianokeys"), QStringLiteral("audio-midi")},
        {QStringLiteral("play.circle"), QStringLiteral("media-playback-start")},
        {QStringLiteral("play.circle.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("play.display"), QStringLiteral("video-display")},
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("play.rectangle"), QStringLiteral("media-playback-playing")},
        {QStringLiteral("plus"), QStringLiteral("list-add")},
        {QStringLiteral("plus.circle"), QStringLiteral("list-add")},
        {QStringLiteral("plus.circle.fill"), QStringLiteral("list-add")},
        {QStringLiteral("plus.magnifyingglass"), QStringLiteral("zoom-in")},
        {QStringLiteral("plus.rectangle"), QStringLiteral("list-add")},
        {QStringLiteral("qrcode"), QStringLiteral("view-barcode-qr")},
        {QStringLiteral("rectangle.3.offgrid"), QStringLiteral("view-grid")},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("safari"), QStringLiteral("internet-web-browser")},
        {QStringLiteral("sidebar.left"), QStringLiteral("sidebar-collapse-left")},
        {QStringLiteral("sidebar.right"), QStringLiteral("sidebar-expand-left")},
        {QStringLiteral("sidebar.squares.left"), QStringLiteral("sidebar-show-symbolic")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("adjustlevels")},
        {QStringLiteral("sparkles"), QStringLiteral("draw-star")},
        {QStringLiteral("speaker.slash.fill"), QStringLiteral("audio-volume-muted")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("speedometer"), QStringLiteral("speedometer")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("object-group")},
        {QStringLiteral("stop.circle.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("stop.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("text.alignleft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("theatermasks"), QStringLiteral("preferences-desktop-theme")},
        {QStringLiteral("thermometer"), QStringLiteral("temperature-normal")},
        {QStringLiteral("thermometer.high"), QStringLiteral("temperature-warm")},
        {QStringLiteral("thermometer.low"), QStringLiteral("temperature-cold")},
        {QStringLiteral("thermometer.medium"), QStringLiteral("temperature-normal")},
        {QStringLiteral("timeline.selection"), QStringLiteral("select-rectangular")},
        {QStringLiteral("trash"), QStringLiteral("edit-delete")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("tools-wizard")},
        {QStringLiteral("waveform.badge.magnifyingglass"), QStringLiteral("edit-find")},
        {QStringLiteral("waveform.circle"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("waveform.circle.fill"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("waveform.path"), QStringLiteral("view-media-visualization")},
        {QStringLiteral("xmark"), QStringLiteral("window-close")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("edit-clear")},
        {QStringLiteral("xmark.octagon.fill"), QStringLiteral("dialog-error")},
    };
    return symbols;
}

} // namespace

namespace SymbolIcon {

// Both settings are static in QIcon and so hold for the whole application, not just for the icons
// of this table. A theme name that is already set stays in force.
void useInstalledTheme() {
    // Without a desktop session Qt knows no theme: name the installed one, and fall back to it
    // for icons a desktop's own theme lacks.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(installedTheme);
    QIcon::setFallbackThemeName(installedTheme);
}

// QHash returns its keys in no particular order, whatever the order of the rows above; sorting
// gives callers the same list on each run.
QStringList symbolNames() {
    QStringList names = table().keys();
    names.sort();
    return names;
}

// value() gives an empty string for a missing key and adds nothing to the table. icon() relies on
// that empty string to tell an unknown symbol from a known one.
QString themeIconName(const QString& symbolName) {
    return table().value(symbolName);
}

QIcon icon(const QString& symbolName) {
    const QString name = themeIconName(symbolName);
    // An unknown symbol stops here, without a theme lookup under an empty name. A known symbol
    // still depends on the theme: if neither the current theme nor the fallback has the icon,
    // there is nothing to draw.
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// The name is stored even when the icon is null, so the property tells which symbol was asked for,
// not that a picture was found. The button's icon size is left alone, unlike in applyTinted.
void apply(QAbstractButton& button, const QString& symbolName) {
    button.setIcon(icon(symbolName));
    button.setProperty(symbolNameProperty, symbolName);
}

QPixmap tinted(const QPixmap& pixmap, const QColor& color) {
    // Returns early because a painter can't be opened on a null image.
    if (pixmap.isNull())
        return pixmap;
    // The fill below needs an alpha channel to read the shape from, which the pixmap's own format
    // may lack; premultiplied ARGB has one and is a format QPainter draws to quickly.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Keeps the shape (its alpha) and paints it in the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // Each pixel becomes the colour scaled by the alpha that was there: an edge pixel of alpha 128
    // gets an opaque colour at alpha 128, and a clear pixel stays clear. A translucent colour
    // multiplies in, so alpha 51 over that edge gives about 26. On a high-density pixmap
    // image.rect() counts device pixels while the painter works in logical ones; the fill then
    // reaches past the edges and is clipped, leaving no part untinted.
    painter.fillRect(image.rect(), color);
    // Closes the painter before the image is turned into a pixmap; otherwise it would stay active
    // on the image until the function returns.
    painter.end();
    return QPixmap::fromImage(image);
}

// The result holds one picture made for this size, not the theme's scalable icon. QIcon doesn't
// enlarge such a picture, so to show the symbol bigger ask again with a larger pixelSize.
QIcon tintedIcon(const QString& symbolName, const QColor& color, int pixelSize) {
    const QIcon plain = icon(symbolName);
    if (plain.isNull())
        return {};
    // The theme may deliver a smaller picture than asked for; tinted() keeps whatever size it
    // gets.
    return QIcon(tinted(plain.pixmap(pixelSize, pixelSize), color));
}

void applyTinted(QAbstractButton& button, const QString& symbolName, const QColor& color,
                 int pixelSize) {
    button.setIcon(tintedIcon(symbolName, color, pixelSize));
    // Matches the button's icon size to the one picture the icon holds, so that it is drawn
    // neither scaled down nor lost in a larger space.
    button.setIconSize(QSize(pixelSize, pixelSize));
    button.setProperty(symbolNameProperty, symbolName);
}

} // namespace SymbolIcon
