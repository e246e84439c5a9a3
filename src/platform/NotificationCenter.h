#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace ostrel {

// The names of the app-wide notifications, in one place.
namespace NotificationName {
inline constexpr QLatin1StringView authSessionDidInvalidate{"AuthSessionDidInvalidate"};
inline constexpr QLatin1StringView levelRewardEventsDidGrant{"LevelRewardEventsDidGrant"};
inline constexpr QLatin1StringView tradingRoomDidComplete{"tradingRoomDidComplete"};
}  // namespace NotificationName

// App-wide named notifications with a user-info map. `post` may be called from any thread and
// returns at once; observers are called later on the main thread, in the order of posting (for
// posts from one thread). An observer is tied to a context object: its subscription ends when
// that object is destroyed.
class NotificationCenter : public QObject {
  Q_OBJECT

public:
  // Lives on the thread of the application object (create it there).
  explicit NotificationCenter(QObject* parent = nullptr);

  // The app's center, made on first use.
  static NotificationCenter& defaultCenter();

  void post(const QString& name, const QVariantMap& userInfo = {});

  using Handler = std::function<void(const QVariantMap& userInfo)>;
  // Calls `handler` for every notification named `name` while `context` lives. Returns the
  // connection, for an observer that wants to stop earlier.
  QMetaObject::Connection addObserver(const QString& name, const QObject* context, Handler handler);

Q_SIGNALS:
  void posted(const QString& name, const QVariantMap& userInfo);
};

}  // namespace ostrel
