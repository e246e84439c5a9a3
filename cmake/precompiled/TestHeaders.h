#pragma once

// The screens' precompiled headers and the test frameworks that almost every test includes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "ScreenHeaders.h"
