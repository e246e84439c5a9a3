/*
 * Points descriptor 2 at an unlinked temporary file and restores the saved descriptor on
 * destruction.
 */
#include "support/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace ostrel::testing {

StderrCapture::StderrCapture() {
  // Text buffered before the capture belongs to the old destination.
  std::fflush(stderr);
  char name[] = "/tmp/ostrel-stderr-XXXXXX";
  captureDescriptor_ = mkstemp(name);
  if (captureDescriptor_ < 0) return;
  // The open descriptor keeps the nameless file alive until it is closed.
  unlink(name);
  savedDescriptor_ = dup(STDERR_FILENO);
  dup2(captureDescriptor_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
  std::fflush(stderr);
  if (savedDescriptor_ >= 0) {
    dup2(savedDescriptor_, STDERR_FILENO);
    close(savedDescriptor_);
  }
  if (captureDescriptor_ >= 0) close(captureDescriptor_);
}

std::string StderrCapture::text() const {
  std::fflush(stderr);
  std::string text;
  if (captureDescriptor_ < 0) return text;
  char buffer[4096];
  for (off_t offset = 0;;) {
    // pread leaves alone the file offset that descriptor 2 shares, so later writes still append.
    const ssize_t count = pread(captureDescriptor_, buffer, sizeof buffer, offset);
    if (count <= 0) break;
    text.append(buffer, static_cast<size_t>(count));
    offset += count;
  }
  return text;
}

}  // namespace ostrel::testing
