#pragma once

#include "services/HealthPayload.h"

#include <QByteArray>
#include <QString>

// The remote dashboard: one self-contained HTML page (style and script inside, nothing fetched
// from elsewhere) that shows the status it was built from, asks for it again every 3 seconds
// with the access token of its own address, and offers the control routes as buttons, the ones
// that can spoil a show behind a second tap.
class DashboardPage {
public:
    static QByteArray html(const HealthPayload& payload);
    // "&", "<", ">" and the double quotation mark as HTML entities.
    static QString escapeHtml(const QString& text);
};
