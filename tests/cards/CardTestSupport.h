#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <ostream>
#include <vector>

#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/TestFiles.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/TestImageCdn.h"

// So that GoogleTest prints texts readably.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace ostrel::testing {

// Runs this thread's event loop until `condition` holds (work finishing on other threads posts
// its results here); false when a generous guard ran out first.
template <typename Condition>
bool waitUntil(Condition condition) {
  const QDeadlineTimer guard(30000);
  QTimer wake;  // only so that waiting for events never blocks past the guard
  wake.start(100);
  while (!condition()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// An event that coroutines wait for (co_await event.wait()) until the test opens it: a server
// call that takes its time. GCC 12 copies awaiters, so the waiter holds only a pointer.
class ManualEvent {
public:
  class Waiter {
  public:
    explicit Waiter(ManualEvent* event) : event_(event) {}
    bool await_ready() const noexcept { return event_->open_; }
    void await_suspend(std::coroutine_handle<> waiter) const { event_->waiters_.push_back(waiter); }
    void await_resume() const noexcept {}

  private:
    ManualEvent* event_;
  };

  Waiter wait() { return Waiter(this); }

  void open() {
    open_ = true;
    std::vector<std::coroutine_handle<>> resuming;
    resuming.swap(waiters_);
    for (auto waiter : resuming) waiter.resume();
  }
  std::size_t waiterCount() const { return waiters_.size(); }

private:
  bool open_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

// A card image loader against the local image CDN, with its own settings, image cache and
// bundle in a temporary folder.
class CardLoaderFixture : public ::testing::Test {
protected:
  TestCertificateAuthority ca_;
  TestImageCdn cdn_{ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")})};
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + QStringLiteral("/ca.pem");
  QString cacheDirectory_ = dir_.path() + QStringLiteral("/card-images");
  QString bundleDirectory_ = dir_.path() + QStringLiteral("/bundle");
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  ImageCache cache_{cacheDirectory_};
  AppBundle bundle_{bundleDirectory_};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  std::unique_ptr<CardImageLoader> loader_;

  void SetUp() override {
    ASSERT_TRUE(ca_.writeCertificate(caPath_));
    loader_ = makeLoader(cdn_.baseUrl());
  }

  std::unique_ptr<CardImageLoader> makeLoader(const QString& cdnBase, ImageCache* cache = nullptr,
                                              const QString& trustRoots = {}) {
    CardImageLoader::Options options;
    options.cdnBaseUrl = cdnBase;
    options.trustRootsFile = trustRoots.isEmpty() ? caPath_ : trustRoots;
    options.settings = &settings_;
    options.cache = cache ? cache : &cache_;
    options.placeholders = &placeholders_;
    return std::make_unique<CardImageLoader>(options);
  }

  void addPlaceholder(const QString& name, const QByteArray& bytes) {
    writeFile(bundleDirectory_ + QStringLiteral("/appImages/") + name + QStringLiteral(".png"),
              bytes);
  }

  std::optional<QByteArray> cached(const QString& key) {
    return awaitTask(cache_.data(key)).value.value_or(std::nullopt);
  }
};

}  // namespace ostrel::testing
