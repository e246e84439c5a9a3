#pragma once

// The platform layer's precompiled headers and the Qt Quick ones that the screens include.

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QQmlEngine>
#include <QQuickItem>

#include "PlatformHeaders.h"
