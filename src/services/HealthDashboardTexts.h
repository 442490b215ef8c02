#pragma once

#include "services/HealthServer.h"

#include <QString>

#include <optional>

// What the dashboard panel says about the server, kept apart from the widgets.
class HealthDashboardTexts {
public:
    // "Listening on port <n>", "Error: <text>" or "Starting…".
    static QString stateText(const HealthServer::State& state);
    // The port typed into the field when it is a whole number from 0 to 65535 (the server
    // itself refuses 0); nothing else
    // is taken.
    static std::optional<quint16> portFromText(const QString& text);
    static QString warningText();
};
