#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace ostrel {

// The app's key-value settings: typed values under string keys, kept in one settings file.
// An absent key is distinct from any stored value: the typed readers return no value for it,
// and `contains` is false. A typed reader also returns no value when the stored value cannot
// be read as that type.
//
// Thread-safe: one mutex guards the file; `valueChanged` is emitted on the writing thread.
class Settings : public QObject {
  Q_OBJECT

public:
  // A store backed by the settings file at `filePath` (created on first write).
  explicit Settings(const QString& filePath, QObject* parent = nullptr);
  ~Settings() override;

  // The app's own settings, in the config directory; made on first use.
  static Settings& standard();

  QString filePath() const;

  bool contains(const QString& key) const;
  // Every key that holds a value.
  QStringList keys() const;
  // The stored value as written (an invalid QVariant when absent).
  QVariant object(const QString& key) const;

  std::optional<bool> boolValue(const QString& key) const;
  std::optional<qint64> integerValue(const QString& key) const;
  std::optional<double> doubleValue(const QString& key) const;
  std::optional<QString> stringValue(const QString& key) const;
  std::optional<QByteArray> dataValue(const QString& key) const;
  std::optional<QStringList> stringListValue(const QString& key) const;
  std::optional<QVariantMap> dictionaryValue(const QString& key) const;

  void setValue(const QString& key, const QVariant& value);
  void remove(const QString& key);
  // Writes pending changes to the file now (they are also written on destruction).
  void sync();

Q_SIGNALS:
  // A key was set or removed.
  void valueChanged(const QString& key);

private:
  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
};

// Copies the value under `key` aside, to `key` + `suffix`, or, when an earlier copy holds that
// name, to the first of `key` + `suffix` + "-2", "-3", ... that holds nothing, so that no copy
// overwrites another. The value under `key` stays. Returns the name of the copy.
QString copyAside(Settings& settings, const QString& key, QLatin1StringView suffix);

}  // namespace ostrel
