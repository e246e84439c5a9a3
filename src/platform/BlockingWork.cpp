#include "platform/BlockingWork.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <mutex>
#include <utility>

namespace ostrel::detail {

namespace {

// The main thread's home: made on its first await while an application object lives, deleted
// (with the resumptions still posted to it) when that object goes.
std::mutex mainHomeMutex;
QObject* mainHome = nullptr;

void closeMainHome() {
  QObject* home = nullptr;
  {
    const std::lock_guard lock(mainHomeMutex);
    home = std::exchange(mainHome, nullptr);
  }
  delete home;
}

}  // namespace

ResumeHome ResumeHome::current() {
  ResumeHome home;
  const QCoreApplication* application = QCoreApplication::instance();
  if (application && QThread::currentThread() == application->thread()) {
    home.mainThread_ = true;
    const std::lock_guard lock(mainHomeMutex);
    if (!mainHome) {
      mainHome = new QObject;
      // Post routines run first when the application object goes, while its loop still exists.
      qAddPostRoutine(closeMainHome);
    }
    return home;
  }
  home.dispatcher_ = QAbstractEventDispatcher::instance();
  return home;
}

void ResumeHome::post(std::function<void()> resume) const {
  if (mainThread_) {
    const std::lock_guard lock(mainHomeMutex);
    if (mainHome) QMetaObject::invokeMethod(mainHome, std::move(resume), Qt::QueuedConnection);
    return;
  }
  if (dispatcher_) {
    QMetaObject::invokeMethod(dispatcher_, std::move(resume), Qt::QueuedConnection);
  } else {
    resume();  // an awaiting thread without an event loop continues on this one
  }
}

}  // namespace ostrel::detail
