#pragma once

#include <QColor>
#include <QString>

// What the toolbar's output controls show for the output's state: the output button's title,
// symbol and tint; the test-pattern, projection-mapping and blackout buttons, which act on the
// output picture and so work only while live, with their help texts, looks and opacity.
struct ToolbarState {
    static ToolbarState from(bool isLive, bool isSyphonOnly, bool showTestPattern);

    // "Go Live", "Stop Output" or "Stop Sharing".
    QString outputTitle;
    QString outputSymbol;
    QColor outputTint;

    // Test pattern, projection mapping and blackout.
    bool areOutputControlsEnabled = false;
    double outputControlOpacity = 0.55;

    QString testPatternToolTip;
    QColor testPatternColor;
    // The rounded fill behind the pattern's symbol; clear while the pattern is off.
    QColor testPatternFill;

    QString blackoutSymbol;
    QString blackoutToolTip;
    QColor blackoutTint;
};
