/*
 * Reads the screens into plain values and composes the output line from them, so text itself needs
 * no live QScreen. Sharing only is settled first, then a missing screen, then the product name,
 * and the measurements come last.
 */
#include "setlist-ui/OutputDescription.h"

#include "output-ui/OutputWindowManager.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// The shortest decimal that reads back to the same value, always with a fractional digit.
QString scaleText(double scale) {
    QString text = QString::number(scale, 'g', QLocale::FloatingPointShortest);
    // A scale of 2 prints as "2" and becomes "2.0"; 1.5 already has its digit, and an exponent
    // form is left alone.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// " @60Hz", rounded half away from zero; empty for a rate that rounds to 0 or below.
QString refreshRateText(double rate) {
    // llround needs a finite value in range, hence the test and the clamp. 59.94 gives 60, and 0.4
    // gives 0 and so no text.
    const long long rounded = std::llround(std::isfinite(rate) ? std::clamp(rate, -1e6, 1e6) : 0);
    return rounded > 0 ? QStringLiteral(" @%1Hz").arg(rounded) : QString();
}

} // namespace

namespace OutputDescription {

ScreenInfo infoOf(const QScreen& screen) {
    return {screen.model(), screen.geometry().size(), screen.devicePixelRatio(),
            screen.refreshRate()};
}

QList<ScreenInfo> currentScreens() {
    QList<ScreenInfo> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(infoOf(*screen));
    return screens;
}

QString text(bool isFrameShareOnly, int selectedScreenIndex, const QList<ScreenInfo>& screens) {
    if (isFrameShareOnly)
        return QStringLiteral("Shared Only • 1920×1080");
    const auto index = OutputWindowManager::outputDisplayIndex(selectedScreenIndex, screens.size());
    if (!index)
        return QStringLiteral("No output display");
    const ScreenInfo& screen = screens.at(*index);
    if (!screen.productName.isEmpty())
        return screen.productName;
    // Each arg call fills the lowest mark left, so their order matters. The index counts from 0,
    // the shown number from 1.
    return QStringLiteral("Screen %1 • %2×%3@%4x%5")
        .arg(*index + 1)
        .arg(screen.size.width())
        .arg(screen.size.height())
        .arg(scaleText(screen.scale), refreshRateText(screen.refreshRate));
}

} // namespace OutputDescription
