#pragma once

#include <string>

namespace ostrel::testing {

// While alive, everything written to the process's standard error (file descriptor 2, so also
// what libraries print) goes to a temporary file instead; `text()` reads it back.
class StderrCapture {
public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string text() const;

private:
  int savedDescriptor_ = -1;
  int captureDescriptor_ = -1;
};

}  // namespace ostrel::testing
