#pragma once

#include <QString>

// The time from a trigger's arrival to a later moment (both host-clock seconds), as the latency
// log lines give it: milliseconds with three decimals.
QString arrivalLatencyText(double arrivalTime, double time);
