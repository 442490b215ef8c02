/*
 * Turns three flags into all the texts, symbols and colours of the output controls, without side
 * effects, so the same flags give the same look. Being live decides most values; sharing only
 * matters for the output button's title.
 */
#include "toolbar-ui/ToolbarState.h"

#include "ui/StageStyle.h"

ToolbarState ToolbarState::from(bool isLive, bool isSyphonOnly, bool showTestPattern) {
    ToolbarState state;
    // Not being live is tested first, so isSyphonOnly has no effect until the output runs.
    state.outputTitle = !isLive        ? QStringLiteral("Go Live")
                        : isSyphonOnly ? QStringLiteral("Stop Sharing")
                                       : QStringLiteral("Stop Output");
    state.outputSymbol =
        isLive ? QStringLiteral("stop.circle.fill") : QStringLiteral("play.display");
    state.outputTint = isLive ? StageStyle::red : StageStyle::accent;

    state.areOutputControlsEnabled = isLive;
    state.outputControlOpacity = isLive ? 1.0 : 0.55;

    state.testPatternToolTip = !isLive ? QStringLiteral("Test Pattern (Go Live to enable)")
                               : showTestPattern ? QStringLiteral("Hide Test Pattern (T)")
                                                 : QStringLiteral("Show Test Pattern (T)");
    // The pattern's colour and fill follow its own switch even while not live, when the button is
    // disabled and dimmed.
    state.testPatternColor = showTestPattern ? StageStyle::green : StageStyle::white55;
    state.testPatternFill = Qt::transparent;
    // A green symbol on the same green at 18 per cent opacity.
    if (showTestPattern) {
        state.testPatternFill = StageStyle::green;
        state.testPatternFill.setAlphaF(0.18f);
    }

    state.blackoutSymbol = isLive ? QStringLiteral("eye.slash.fill") : QStringLiteral("eye.slash");
    state.blackoutToolTip = isLive ? QStringLiteral("Panic / Blackout (Esc)")
                                   : QStringLiteral("Blackout (Go Live to enable)");
    state.blackoutTint = isLive ? StageStyle::red : StageStyle::white35;
    return state;
}
