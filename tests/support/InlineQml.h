#pragma once

#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <memory>

namespace ostrel::testing {

// The object that QML `source` text (named `url` in messages) creates with `properties`, once
// its imports have loaded from the app's modules; null when it cannot be created. A load that
// does not end and a failed creation are reported as test failures, with the component's errors.
std::unique_ptr<QObject> createInlineQml(QQmlEngine& engine, const QByteArray& source,
                                         const QUrl& url, const QVariantMap& properties = {});

}  // namespace ostrel::testing
