/*
 * Turns QML text held in a test into a live object, which the caller owns and must destroy before
 * the engine.
 */
#include "support/InlineQml.h"

#include <gtest/gtest.h>

#include <QQmlComponent>

#include "support/WindowWaits.h"

namespace ostrel::testing {

std::unique_ptr<QObject> createInlineQml(QQmlEngine& engine, const QByteArray& source,
                                         const QUrl& url, const QVariantMap& properties) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  component.setData(source, url);
  // A component that is still loading cannot create its object, so creation waits for the load to
  // end.
  EXPECT_TRUE(waitUntil([&] { return !component.isLoading(); }));
  std::unique_ptr<QObject> object(properties.isEmpty()
                                      ? component.create()
                                      : component.createWithInitialProperties(properties));
  EXPECT_TRUE(object) << qPrintable(component.errorString());
  return object;
}

}  // namespace ostrel::testing
