/*
 * Maps the listener's state to a colour and a text for the dashboard button; an error adds its
 * description on a second line.
 */
#include "toolbar-ui/DashboardButtonLook.h"

#include "services/HealthDashboardTexts.h"
#include "ui/StageStyle.h"

DashboardButtonLook DashboardButtonLook::from(const ListenerState& state) {
    const QString title = QStringLiteral("Health Dashboard & QR Code");
    switch (state.kind) {
    case ListenerState::Kind::listening:
        return {StageStyle::green, title};
    case ListenerState::Kind::error:
        return {StageStyle::orange,
                title + QLatin1Char('\n') + HealthDashboardTexts::stateText(state)};
    // Leaves the switch for the neutral look below.
    case ListenerState::Kind::stopped:
        break;
    }
    return {StageStyle::white55, title};
}
