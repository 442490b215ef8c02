#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QScreen;

// The line under the status panel that names where the output goes: the frame share alone, or
// the screen Go Live covers (the chosen one, else the main screen) by its product name, else by
// its number, size, scale and refresh rate ("Screen 2 • 1920×1080@1.0x @60Hz"); without any
// screen, that there is none.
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

QString text(bool isFrameShareOnly, int selectedScreenIndex, const QList<ScreenInfo>& screens);

} // namespace OutputDescription
