/*
 * Turns a prefix or a listener state into display texts and keeps nothing itself. OscInputSection
 * asks again whenever the prefix or the state changes.
 */
#include "settings-ui/OscAddressTable.h"

#include "ui/StageStyle.h"

QList<OscAddressTable::Row> OscAddressTable::rows(const QString& prefix) {
    // The prefix goes in front exactly as given: "/corvanel" becomes "/corvanel/trigger", and a
    // trailing slash would be doubled.
    return {
        {prefix + QStringLiteral("/trigger"), QStringLiteral("<note> [velocity]"),
         QStringLiteral("Trigger clip by note (0–127)")},
        {prefix + QStringLiteral("/trigger/<note>"), QStringLiteral("[velocity]"),
         QStringLiteral("Note in address path")},
        {prefix + QStringLiteral("/stop"), QString(),
         QStringLiteral("Stop playback with fade-out")},
    };
}

OscAddressTable::StateLook OscAddressTable::stateLook(const ListenerState& state) {
    switch (state.kind) {
    case ListenerState::Kind::listening:
        return {QStringLiteral("Listening on port %1").arg(state.port),
                QStringLiteral("antenna.radiowaves.left.and.right.circle.fill"), StageStyle::green};
    case ListenerState::Kind::error:
        return {QStringLiteral("Error: ") + state.errorText,
                QStringLiteral("exclamationmark.triangle.fill"), StageStyle::red};
    case ListenerState::Kind::stopped:
        // Stopped shares the return below the switch, which also covers a value that matches no
        // case. Without a default, the compiler can warn when a new kind is not handled here.
        break;
    }
    return {QStringLiteral("Stopped"), QStringLiteral("antenna.radiowaves.left.and.right.circle"),
            StageStyle::secondaryText};
}
