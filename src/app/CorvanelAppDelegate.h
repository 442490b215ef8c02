#pragma once

// What the application does at a second launch and when its last window closes. A second launch
// is handed to the running process by the single-instance socket.
class CorvanelAppDelegate {
public:
    // Launched a second time. Without a visible main window it posts "ShowMainWindowRequested"
    // (once); with one it posts nothing. Either way the usual handling follows (true): the main
    // window is brought forward.
    bool handleSecondLaunch(bool hasVisibleWindows);

    // Closing the main window, the settings or the song editor leaves the show running: the
    // managers, MIDI input, the OSC and HTTP listeners and the output window stay alive.
    bool quitsWhenLastWindowCloses() const { return false; }
};
