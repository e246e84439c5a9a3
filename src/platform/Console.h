#pragma once

#include <QString>
#include <QStringList>

namespace ostrel {

// The app's only output: whole lines on the console (standard error).
// Components tag their lines with their type name: "[GRPCLoginService] Warning: ...".
void consoleLine(const QString& line);
void consoleLine(QStringView typeName, QStringView message);

// "[typeName] message"
QString taggedConsoleLine(QStringView typeName, QStringView message);

// While alive, collects every console line instead of printing it. Captures nest; the innermost
// one receives the lines. Safe to use while other threads write lines.
class ConsoleCapture {
public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  QStringList lines() const;
  void clear();

private:
  friend void consoleLine(const QString& line);
  ConsoleCapture* previous_ = nullptr;
  QStringList lines_;
};

}  // namespace ostrel
