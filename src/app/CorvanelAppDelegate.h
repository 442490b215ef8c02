#pragma once

// What the application does when it is opened again and when its last window closes. On this
// desktop "opened again" is a second launch, which the single-instance socket hands to the
// running process.
class CorvanelAppDelegate {
public:
    // Opened again. Without a visible main window it posts "ShowMainWindowRequested" (once);
    // with one it posts nothing. Either way the usual reopen handling follows (true): the main
    // window is brought forward.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // Closing the main window, the settings or the song editor leaves the show running: the
    // managers, MIDI input, the OSC and HTTP listeners and the output window stay alive.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
};
