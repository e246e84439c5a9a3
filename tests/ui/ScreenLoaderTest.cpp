#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "platform/ReleasedModel.h"

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)

namespace ostrel::testing {
namespace {

// A presenter's model property over a loaded screen. The screen reads its model in a binding
// that fails on a null one, as the app's screens do.
constexpr char kPresenter[] = R"(
  import QtQuick
  import Ostrel.Ui
  Item {
    property QtObject given: null
    property int screensMade: 0
    readonly property QtObject screen: loader.item
    ScreenLoader {
      id: loader
      screenModel: given
      sourceComponent: Item {
        property QtObject model: loader.held
        readonly property string shown: model.objectName
        Component.onCompleted: screensMade++
      }
    }
  })";

// The presenter in an engine of its own, with the warnings it writes.
class ScreenLoaderTest : public ::testing::Test {
protected:
  ScreenLoaderTest() {
    engine_.setOutputWarningsToStandardError(false);
    QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
      for (const QQmlError& error : errors) warnings_ << error.toString();
    });
    component_.setData(kPresenter, QUrl(QStringLiteral("qrc:/screen_loader_test.qml")));
    presenter_.reset(component_.create());
  }

  QQmlEngine engine_;
  QStringList warnings_;
  QQmlComponent component_{&engine_};
  std::unique_ptr<QObject> presenter_;
};

TEST_F(ScreenLoaderTest, TheScreenShowsTheModelItIsGivenAndGoesBeforeTheModelGoesNull) {
  ASSERT_TRUE(presenter_) << component_.errorString().toStdString();
  QObject* presenter = presenter_.get();
  QStringList& warnings = warnings_;

  std::unique_ptr<QObject> models[3];
  for (int at = 0; at < 3; ++at) {
    models[at] = std::make_unique<QObject>();
    models[at]->setObjectName(QString(QChar(u'a' + at)));
  }
  struct Step {
    const char* what;
    int model;          // index into `models`; -1: none
    const char* shown;  // null: no screen
    int screensMade;
  };
  const Step steps[] = {
      {"nothing is shown before a model is given", -1, nullptr, 0},
      {"a model given makes the screen over it", 0, "a", 1},
      {"the model taken away removes the screen", -1, nullptr, 1},
      {"another model given makes a screen over it", 1, "b", 2},
      {"a third given in its place shows the third", 2, "c", 3},
      {"the third taken away removes the screen", -1, nullptr, 3},
  };
  for (const Step& step : steps) {
    presenter->setProperty(
        "given", QVariant::fromValue(step.model < 0 ? nullptr : models[step.model].get()));
    auto* screen = presenter->property("screen").value<QObject*>();
    if (step.shown) {
      ASSERT_TRUE(screen) << step.what;
      EXPECT_EQ(screen->property("shown").toString(), QString::fromLatin1(step.shown)) << step.what;
    } else {
      EXPECT_FALSE(screen) << step.what;
    }
    EXPECT_LE(presenter->property("screensMade").toInt(), step.screensMade) << step.what;
    EXPECT_TRUE(warnings.isEmpty()) << step.what << ": " << warnings.join('\n').toStdString();
  }
  // The presenter deletes the model it let go of.
  models[2].reset();
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A presenter closes its screen as the app's owners do: the model taken from its owner, the
// close announced, the model deleted later. The screen goes before its model, so no binding of
// it reads a model gone, however the deletions posted meanwhile are run.
TEST_F(ScreenLoaderTest, AReleasedModelOutlivesTheScreenThatShowedIt) {
  ASSERT_TRUE(presenter_) << component_.errorString().toStdString();
  QObject* presenter = presenter_.get();
  QStringList& warnings = warnings_;

  struct Case {
    const char* what;
    void (*runPosted)();
  };
  const Case cases[] = {
      {"the event loop runs",
       [] {
         QEventLoop loop;
         QTimer::singleShot(0, &loop, &QEventLoop::quit);
         loop.exec();
       }},
      {"only the deferred deletions run",
       [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }},
  };
  QStringList gone;
  for (const Case& c : cases) {
    gone.clear();
    auto owner = std::make_unique<QObject>();
    owner->setObjectName(QStringLiteral("shown"));
    presenter->setProperty("given", QVariant::fromValue(owner.get()));
    QPointer<QObject> screen = presenter->property("screen").value<QObject*>();
    ASSERT_TRUE(screen) << c.what;
    QPointer<QObject> model = owner.get();
    QObject::connect(screen, &QObject::destroyed, [&] { gone << QStringLiteral("screen"); });
    QObject::connect(model, &QObject::destroyed, [&] { gone << QStringLiteral("model"); });
    {
      const ReleasedModel leaving(owner);
      presenter->setProperty("given", QVariant::fromValue<QObject*>(nullptr));
    }
    for (int round = 0; round < 4 && (screen || model); ++round) c.runPosted();
    EXPECT_FALSE(screen) << c.what;
    EXPECT_FALSE(model) << c.what;
    EXPECT_EQ(gone, QStringList({QStringLiteral("screen"), QStringLiteral("model")})) << c.what;
    EXPECT_TRUE(warnings.isEmpty()) << c.what << ": " << warnings.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace ostrel::testing
