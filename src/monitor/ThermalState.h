#pragma once

// How hot the machine runs, from nothing to worry about to about to throttle hard.
enum class ThermalState { nominal, fair, serious, critical };
