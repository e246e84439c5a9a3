#pragma once

#include <QString>
#include <optional>

namespace ostrel {

// Which of several app instances on one machine this is, so that two players can be tried at
// once. Each profile has a settings file, data and cache folders and secret-store items of its
// own: its folders are those of its application name ("ostrel.second" beside "ostrel"; the dot,
// which no name holds, keeps them apart from the folders of the other programs, such as
// the test programs'), and its secret-store services end in "." and its name. The default profile
// (no name) keeps the names the app has always had, so nothing stored before is lost.
//
// The profile is named by the environment variable OSTREL_PROFILE (unset or empty: the default);
// a name is at most 64 characters of [A-Za-z0-9_-], so that it can never reach outside its
// folders or make a folder name the system refuses.
class AppProfile {
public:
  static inline const char* const environmentVariable = "OSTREL_PROFILE";
  static constexpr qsizetype kMaximumNameLength = 64;

  AppProfile() = default;  // the default profile

  // The profile of that name (empty: the default), or no value when the name is refused; then
  // `problem`, if given, says why in one line for the console.
  static std::optional<AppProfile> named(const QString& name, QString* problem = nullptr);
  static std::optional<AppProfile> fromEnvironment(QString* problem = nullptr);

  // The profile of this process: the default until `install`.
  static const AppProfile& current();
  // Makes `profile` the current one and sets the application name from `baseApplicationName`
  // (before anything asks for a folder). Call once, at the start of main.
  static void install(const AppProfile& profile, const QString& baseApplicationName);

  bool isDefault() const { return name_.isEmpty(); }
  const QString& name() const { return name_; }

  // "ostrel" stays "ostrel" in the default profile and is "ostrel.second" in "second".
  QString applicationName(const QString& base) const;
  // "ostrel.caches" stays "ostrel.caches" in the default profile and is "ostrel.caches.second"
  // in "second".
  QString secretService(const QString& base) const;

private:
  explicit AppProfile(QString name) : name_(std::move(name)) {}

  QString name_;
};

}  // namespace ostrel
