#include "platform/Settings.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>

#include "platform/Paths.h"

namespace ostrel {
namespace {

constexpr quint32 kSettingsMagic = 0x4f53544c;  // "OSTL"

std::optional<bool> readBool(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return value.toDouble() != 0.0;
    case QMetaType::QString: {
      const QString text = value.toString().trimmed().toLower();
      if (text == QLatin1String("true") || text == QLatin1String("yes")) return true;
      if (text == QLatin1String("false") || text == QLatin1String("no")) return false;
      bool ok = false;
      const double number = text.toDouble(&ok);
      if (ok) return number != 0.0;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// The settings file is QSettings' whole key-value map written with QDataStream, so every value
// reads back with the type it was written with (an ini file turns numbers and booleans into text
// and loses empty lists).
bool readSettingsFile(QIODevice& device, QSettings::SettingsMap& map) {
  QDataStream stream(&device);
  stream.setVersion(QDataStream::Qt_6_4);
  quint32 magic = 0;
  stream >> magic;
  if (magic != kSettingsMagic) return false;
  QSettings::SettingsMap loaded;
  stream >> loaded;
  if (stream.status() != QDataStream::Ok) return false;
  map = std::move(loaded);
  return true;
}

bool writeSettingsFile(QIODevice& device, const QSettings::SettingsMap& map) {
  QDataStream stream(&device);
  stream.setVersion(QDataStream::Qt_6_4);
  stream << kSettingsMagic << map;
  return stream.status() == QDataStream::Ok;
}

QSettings::Format settingsFormat() {
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("settings"), readSettingsFile, writeSettingsFile);
  return format;
}

}  // namespace

Settings::Settings(const QString& filePath, QObject* parent)
    : QObject(parent), settings_(std::make_unique<QSettings>(filePath, settingsFormat())) {}

Settings::~Settings() = default;

Settings& Settings::standard() {
  static Settings* instance =
      new Settings(Paths::configDirectory() + QStringLiteral("/settings.ini"));
  return *instance;
}

QString Settings::filePath() const {
  std::lock_guard lock(mutex_);
  return settings_->fileName();
}

bool Settings::contains(const QString& key) const {
  std::lock_guard lock(mutex_);
  return settings_->contains(key);
}

QVariant Settings::object(const QString& key) const {
  std::lock_guard lock(mutex_);
  return settings_->value(key);
}

std::optional<bool> Settings::boolValue(const QString& key) const {
  return readBool(object(key));
}

std::optional<qint64> Settings::integerValue(const QString& key) const {
  const QVariant value = object(key);
  if (!value.isValid() || value.typeId() == QMetaType::Bool) {
    return value.isValid() ? std::optional<qint64>(value.toBool() ? 1 : 0) : std::nullopt;
  }
  bool ok = false;
  const qint64 integer = value.toLongLong(&ok);
  if (ok) return integer;
  const double number = value.toDouble(&ok);
  if (ok) return static_cast<qint64>(number);
  return std::nullopt;
}

std::optional<double> Settings::doubleValue(const QString& key) const {
  const QVariant value = object(key);
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (ok) return number;
  return std::nullopt;
}

std::optional<QString> Settings::stringValue(const QString& key) const {
  const QVariant value = object(key);
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
      return value.toString();
    default:
      return std::nullopt;
  }
}

std::optional<QByteArray> Settings::dataValue(const QString& key) const {
  const QVariant value = object(key);
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
  return std::nullopt;
}

std::optional<QStringList> Settings::stringListValue(const QString& key) const {
  const QVariant value = object(key);
  switch (value.typeId()) {
    case QMetaType::QStringList:
      return value.toStringList();
    case QMetaType::QVariantList: {
      QStringList list;
      for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QString) return std::nullopt;
        list.append(item.toString());
      }
      return list;
    }
    default:
      return std::nullopt;
  }
}

std::optional<QVariantMap> Settings::dictionaryValue(const QString& key) const {
  const QVariant value = object(key);
  if (value.typeId() == QMetaType::QVariantMap) return value.toMap();
  return std::nullopt;
}

void Settings::setValue(const QString& key, const QVariant& value) {
  {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
  }
  Q_EMIT valueChanged(key);
}

void Settings::remove(const QString& key) {
  {
    std::lock_guard lock(mutex_);
    if (!settings_->contains(key)) return;
    settings_->remove(key);
  }
  Q_EMIT valueChanged(key);
}

void Settings::sync() {
  std::lock_guard lock(mutex_);
  settings_->sync();
}

}  // namespace ostrel
