/*
 * Keeps typed values under string keys in a QSettings store whose file format is registered here:
 * a magic number, then a QVariant map in QDataStream form. Loading walks the raw bytes to check
 * their structure before QDataStream builds the map from them. The typed readers fetch one
 * QVariant through object, which holds the mutex only for that fetch, and convert their copy
 * afterwards. Changes are made under the same mutex and announced once it is free.
 */
#include "platform/Settings.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>
#include <cmath>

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
      // A large 64-bit integer may lose low digits as a double, but a nonzero one never becomes
      // zero.
      return value.toDouble() != 0.0;
    case QMetaType::QString: {
      const QString text = value.toString().trimmed().toLower();
      if (text == QLatin1String("true") || text == QLatin1String("yes")) return true;
      if (text == QLatin1String("false") || text == QLatin1String("no")) return false;
      // Other text counts only when it parses as a number: "0.0" gives false, "2" gives true and
      // "on" gives no value.
      bool ok = false;
      const double number = text.toDouble(&ok);
      if (ok) return number != 0.0;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Walks the file's layout before QDataStream reads it: QDataStream sizes a list by the count the
// file states before reading a single element, and loads any type a value names, so a corrupt
// file could ask for gigabytes or nest without end. The walk takes only the value types that
// settings hold (numbers, flags, texts, bytes, and lists and maps of them) within `kMaximumDepth`
// levels, each count checked against the bytes left.
class SettingsFileLayout {
public:
  explicit SettingsFileLayout(QByteArrayView bytes) : bytes_(bytes) {}

  // The walk moves offset_ and never resets it, so each object can answer only once.
  bool isWellFormed() {
    quint32 magic = 0;
    return readCount(magic) && magic == kSettingsMagic && skipMap(0);
  }

private:
  static constexpr int kMaximumDepth = 32;
  // QDataStream writes this length, with no bytes after it, for a null text or byte array.
  static constexpr quint32 kNullLength = 0xffffffff;
  // An empty or null text is its 4-byte length alone.
  static constexpr qsizetype kSmallestText = 4;
  // A value has at least a 4-byte type and a 1-byte null flag.
  static constexpr qsizetype kSmallestValue = 5;

  // Compares with the bytes left instead of adding first, so a huge size cannot overflow offset_.
  bool skip(qsizetype size) {
    if (size < 0 || size > bytes_.size() - offset_) return false;
    offset_ += size;
    return true;
  }
  bool readCount(quint32& count) {
    if (bytes_.size() - offset_ < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + offset_);
    // QDataStream's default byte order is big-endian: the bytes 00 00 01 02 give 258.
    count = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    offset_ += 4;
    return true;
  }
  // Divides rather than multiplies, so the check itself cannot overflow. With 20 bytes left and
  // entries of at least 9, a count of 2 passes and 3 fails.
  bool fits(quint32 count, qsizetype smallest) const {
    return qsizetype(count) <= (bytes_.size() - offset_) / smallest;
  }
  bool skipBytes() {
    quint32 length = 0;
    if (!readCount(length)) return false;
    return length == kNullLength || skip(length);
  }
  bool skipText() {
    quint32 length = 0;
    if (!readCount(length)) return false;
    // The length counts bytes of UTF-16, two per code unit, so an odd one cannot be a text.
    return length == kNullLength || (length % 2 == 0 && skip(length));
  }
  bool skipTexts() {
    quint32 count = 0;
    if (!readCount(count) || !fits(count, kSmallestText)) return false;
    for (quint32 i = 0; i < count; ++i) {
      if (!skipText()) return false;
    }
    return true;
  }
  bool skipList(int depth) {
    quint32 count = 0;
    // The depth is tested before anything is read, which bounds the recursion. The outermost map
    // is at depth 0, so containers may sit at depths 0 to 31, and one at 32 fails the walk.
    if (depth >= kMaximumDepth || !readCount(count) || !fits(count, kSmallestValue)) return false;
    for (quint32 i = 0; i < count; ++i) {
      if (!skipValue(depth + 1)) return false;
    }
    return true;
  }
  bool skipMap(int depth) {
    quint32 count = 0;
    if (depth >= kMaximumDepth || !readCount(count) ||
        !fits(count, kSmallestText + kSmallestValue)) {
      return false;
    }
    for (quint32 i = 0; i < count; ++i) {
      if (!skipText() || !skipValue(depth + 1)) return false;
    }
    return true;
  }
  bool skipValue(int depth) {
    quint32 type = 0;
    if (!readCount(type) || !skip(1)) return false;  // the type, then the null flag
    // Each size must equal what QDataStream reads for that type at the stream version used below;
    // otherwise the walk and the real read drift apart.
    switch (type) {
      case QMetaType::UnknownType:
        return true;
      case QMetaType::Bool:
        return skip(1);
      case QMetaType::QChar:
        return skip(2);
      case QMetaType::Int:
      case QMetaType::UInt:
        return skip(4);
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double:
        return skip(8);
      case QMetaType::QString:
        return skipText();
      case QMetaType::QByteArray:
        return skipBytes();
      case QMetaType::QStringList:
        return skipTexts();
      case QMetaType::QVariantList:
        return skipList(depth);
      case QMetaType::QVariantMap:
      case QMetaType::QVariantHash:
        return skipMap(depth);
      // One value of a type without a case rejects the whole file, so a type newly passed to
      // setValue needs its case here to be read back.
      default:
        return false;
    }
  }

  QByteArrayView bytes_;
  // Bytes consumed so far, always between 0 and the size of bytes_.
  qsizetype offset_ = 0;
};

// The settings file is QSettings' whole key-value map written with QDataStream, so every value
// reads back with the type it was written with (an ini file turns numbers and booleans into text
// and loses empty lists). A file that is not such a map reads as empty.
bool readSettingsFile(QIODevice& device, QSettings::SettingsMap& map) {
  const QByteArray bytes = device.readAll();
  if (!SettingsFileLayout(bytes).isWellFormed()) return false;
  QDataStream stream(bytes);
  // Pinned, and equal to the version used for writing, so the encoding does not change with the Qt
  // release the app is built with.
  stream.setVersion(QDataStream::Qt_6_4);
  quint32 magic = 0;
  stream >> magic;
  if (magic != kSettingsMagic) return false;
  // Read into a local map first, so a failed read leaves the caller's map as it was.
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
  // Each registerFormat call takes another of QSettings' few custom format slots; the static makes
  // it happen once for all stores.
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("settings"), readSettingsFile, writeSettingsFile);
  return format;
}

}  // namespace

Settings::Settings(const QString& filePath, QObject* parent)
    : QObject(parent), settings_(std::make_unique<QSettings>(filePath, settingsFormat())) {}

// Defined here because the unique_ptr needs the complete QSettings type, which the header only
// forward-declares.
Settings::~Settings() = default;

Settings& Settings::standard() {
  // Never deleted, so it stays usable during static destruction. Its pending writes reach the file
  // through QSettings' event-loop sync or a call to sync, not through the destructor. The content
  // is the binary format above despite the file's extension.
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

QStringList Settings::keys() const {
  std::lock_guard lock(mutex_);
  return settings_->allKeys();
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
    // Covers both cases of the test: an absent key gives no value, a stored flag gives 1 or 0.
    return value.isValid() ? std::optional<qint64>(value.toBool() ? 1 : 0) : std::nullopt;
  }
  bool ok = false;
  // Only a number that an integer can hold converts; any other cannot be read as one.
  const auto holdable = [](double number) {
    // The limit of qint64 is about 9.223e18; staying just inside it keeps the cast below defined.
    return std::isfinite(number) && number >= -9.2e18 && number <= 9.2e18;
  };
  // Tested before toLongLong, so that NaN, an infinity or an oversized number gives no value
  // instead of being converted.
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    if (!holdable(value.toDouble())) return std::nullopt;
  }
  const qint64 integer = value.toLongLong(&ok);
  if (ok) return integer;
  // Reached by text that is a number but not an integer: "12.7" becomes 12 and "-3.9" becomes -3,
  // as the cast cuts toward zero.
  const double number = value.toDouble(&ok);
  if (ok && holdable(number)) return static_cast<qint64>(number);
  return std::nullopt;
}

std::optional<double> Settings::doubleValue(const QString& key) const {
  const QVariant value = object(key);
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  // Whatever QVariant can convert is accepted, so the text "2.5" reads as 2.5 and a stored true as
  // 1.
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
      // A flag reads as "true" or "false". Bytes are refused below, although QVariant could
      // convert them to text.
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
        // One item that is not text makes the whole list unreadable rather than shorter; an empty
        // list is still a valid, empty result.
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

// The inner block frees the mutex before the signal. The mutex is not recursive, so a directly
// connected slot that reads a setting would otherwise deadlock.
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
    // Removing an absent key changes nothing and emits nothing.
    if (!settings_->contains(key)) return;
    settings_->remove(key);
  }
  Q_EMIT valueChanged(key);
}

void Settings::sync() {
  std::lock_guard lock(mutex_);
  settings_->sync();
}

QString copyAside(Settings& settings, const QString& key, QLatin1StringView suffix) {
  const QString base = key + suffix;
  QString name = base;
  // Each name is tested before the next is built: with the base and "-2" taken, the result ends in
  // "-3".
  for (int copy = 2; settings.contains(name); ++copy)
    name = base + QLatin1Char('-') + QString::number(copy);
  settings.setValue(name, settings.object(key));
  return name;
}

}  // namespace ostrel
