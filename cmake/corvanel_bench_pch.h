// Headers that almost every benchmark includes; precompiled once for all the benchmarks.
#pragma once
#include "corvanel_pch.h"

#include <benchmark/benchmark.h>
