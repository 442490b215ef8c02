#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

class QScreen;

// The line under the status panel that names where the output goes: the frame share alone, or
// the chosen screen by its product name, else by its number, size, scale and refresh rate
// ("Screen 2 • 1920×1080@1.0x @60Hz").
namespace OutputDescription {

// What the line needs to know of a screen.
struct ScreenInfo {
    QString productName;    // empty when the screen reports none
    QSize size;             // in device-independent pixels
    double scale = 1.0;     // device pixels per pixel
    double refreshRate = 0; // in Hz; 0 when unknown
};

ScreenInfo infoOf(const QScreen& screen);
// The screens the system has now, in its order.
QList<ScreenInfo> currentScreens();

// The line, or none when the chosen screen is not among the screens.
std::optional<QString> text(bool isFrameShareOnly, int selectedScreenIndex,
                            const QList<ScreenInfo>& screens);

} // namespace OutputDescription
