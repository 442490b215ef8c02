// Headers that almost every test includes; precompiled once for all the test programs.
#pragma once
#include "corvanel_pch.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
