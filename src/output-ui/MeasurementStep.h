#pragma once

// The three steps of a projector latency measurement, in order; the user sees the position plus
// one.
enum class MeasurementStep { instructions, measuring, result };
