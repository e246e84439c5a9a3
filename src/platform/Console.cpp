/*
 * Sends each line to standard error as UTF-8, or to the innermost live capture instead. One mutex
 * guards the active capture, its collected lines and the write itself, so lines from several
 * threads don't mix.
 */
#include "platform/Console.h"

#include <cstdio>
#include <mutex>

namespace ostrel {
namespace {

std::mutex& consoleMutex() {
  static std::mutex mutex;
  return mutex;
}

ConsoleCapture*& activeCapture() {
  static ConsoleCapture* capture = nullptr;
  return capture;
}

}  // namespace

void consoleLine(const QString& line) {
  std::lock_guard lock(consoleMutex());
  if (ConsoleCapture* capture = activeCapture()) {
    capture->lines_.append(line);
    return;
  }
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

void consoleLine(QStringView typeName, QStringView message) {
  consoleLine(taggedConsoleLine(typeName, message));
}

QString taggedConsoleLine(QStringView typeName, QStringView message) {
  QString line;
  // The 3 covers the opening bracket, the closing bracket and the space.
  line.reserve(typeName.size() + message.size() + 3);
  line.append(QLatin1Char('[')).append(typeName).append(QLatin1String("] ")).append(message);
  return line;
}

ConsoleCapture::ConsoleCapture() {
  std::lock_guard lock(consoleMutex());
  previous_ = activeCapture();
  activeCapture() = this;
}

ConsoleCapture::~ConsoleCapture() {
  std::lock_guard lock(consoleMutex());
  // Puts back the capture that was active at construction, so nested captures must end in reverse
  // order; otherwise a destroyed one could become active again.
  activeCapture() = previous_;
}

QStringList ConsoleCapture::lines() const {
  std::lock_guard lock(consoleMutex());
  return lines_;
}

void ConsoleCapture::clear() {
  std::lock_guard lock(consoleMutex());
  lines_.clear();
}

}  // namespace ostrel
