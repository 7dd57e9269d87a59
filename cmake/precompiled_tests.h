// What every test source includes, compiled once per test executable.
#pragma once

#include "precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

// Readable failure messages for Qt values in every test source.
#include "support/printers.h"
