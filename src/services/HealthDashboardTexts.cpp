/*
 * Turns the server's state and the text typed as a port into what the panel shows or accepts,
 * working from the arguments alone and storing nothing.
 */
#include "services/HealthDashboardTexts.h"

#include "platform/AppIdentity.h"

QString HealthDashboardTexts::stateText(const HealthServer::State& state) {
    switch (state.kind) {
    case HealthServer::State::Kind::listening:
        return QStringLiteral("Listening on port %1").arg(state.port);
    case HealthServer::State::Kind::error:
        return QStringLiteral("Error: ") + state.errorText;
    case HealthServer::State::Kind::stopped:
        return QStringLiteral("Starting…");
    }
    // Reached only by a value that no case names. With no default case, the compiler can warn when
    // a new kind has no text.
    return {};
}

std::optional<quint16> HealthDashboardTexts::portFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Keeps out a sign that toUInt would accept: "+80" is not taken as 80.
    if (trimmed.isEmpty() ||
        !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const uint port = trimmed.toUInt(&ok);
    // "70000" fits a uint and passes `ok`, so the range is tested before the cast, which would
    // wrap it to 4464.
    if (!ok || port > 65535)
        return std::nullopt;
    return quint16(port);
}

QString HealthDashboardTexts::warningText() {
    return QStringLiteral(
               "Scan the QR code from your phone to monitor status and trigger playback "
               "remotely. The address carries an access code: anyone who has it can control "
               "%1, so share it only with your crew, and make a new code to revoke it. Only "
               "enable on trusted networks; your firewall may need to allow incoming "
               "connections on the port.")
        .arg(appDisplayName());
}
