/*
 * Formats a time difference: from 2.0 to 2.0125 gives "12.500".
 */
#include "triggers/ArrivalLatency.h"

QString arrivalLatencyText(double arrivalTime, double time) {
    return QString::number((time - arrivalTime) * 1000, 'f', 3);
}
