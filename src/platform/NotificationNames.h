#pragma once

// Names of the notifications that carry requests between components that do not call each other.
namespace NotificationName {

// The Blackout command, while the output is live: the main window confirms or blacks out.
inline constexpr char requestBlackout[] = "RequestBlackout";
// The Export Bundle… command: the main window opens the bundle export sheet.
inline constexpr char showBundleExportSheet[] = "ShowBundleExportSheet";
// The Projector Latency… command: the application presents the latency sheet.
inline constexpr char showLatencyMeasurement[] = "ShowLatencyMeasurement";
// The program was launched again (or asked to show itself) with no window visible.
inline constexpr char showMainWindowRequested[] = "ShowMainWindowRequested";
// A MIDI note-on passed the channel filter; the user information carries the note.
inline constexpr char midiNoteReceived[] = "MidiNoteReceived";

} // namespace NotificationName
