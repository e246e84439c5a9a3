#include "messages/RecordModel.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace ostrel {
namespace {

// The last line protobuf logged on this thread, kept for the error of a failed decoding.
thread_local std::string lastProtobufLogLine;

void protobufLogHandler(google::protobuf::LogLevel level, const char* filename, int line,
                        const std::string& message) {
  if (level == google::protobuf::LOGLEVEL_FATAL) {
    std::fprintf(stderr, "[libprotobuf FATAL %s:%d] %s\n", filename, line, message.c_str());
    std::fflush(stderr);
    return;
  }
  lastProtobufLogLine = message;
}

// Installed before main as well, so that messages decoded by gRPC's generated code before any
// helper ran stay quiet too.
[[maybe_unused]] const bool protobufLogRedirectedAtStart = (installProtobufLogRedirection(), true);

AppError decodingError(const google::protobuf::Descriptor& descriptor) {
  std::optional<QString> cause;
  if (!lastProtobufLogLine.empty()) cause = QString::fromStdString(lastProtobufLogLine);
  return AppError(
      recordDecodingErrorDomain(), kRecordDecodingErrorCode,
      QStringLiteral("Could not decode %1: the data is malformed.").arg(recordName(descriptor)),
      std::move(cause));
}

bool parseInto(google::protobuf::Message& record, std::string_view bytes) {
  google::protobuf::io::CodedInputStream input(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               static_cast<int>(bytes.size()));
  // protobuf counts the levels below the top-level record.
  input.SetRecursionLimit(kRecordNestingLimit - 1);
  // A zero or end-group tag stops the parser without an error; only the end of the input is a
  // proper end of a record.
  return record.MergePartialFromCodedStream(&input) && input.ConsumedEntireMessage();
}

}  // namespace

void installProtobufLogRedirection() {
  static std::once_flag once;
  std::call_once(once, [] { google::protobuf::SetLogHandler(&protobufLogHandler); });
}

QString recordDecodingErrorDomain() {
  return QStringLiteral("RecordDecoding");
}

std::optional<AppError> mergeWireBytes(google::protobuf::Message& record, std::string_view bytes) {
  installProtobufLogRedirection();
  lastProtobufLogLine.clear();
  const google::protobuf::Descriptor& descriptor = *record.GetDescriptor();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return decodingError(descriptor);

  if (record.ByteSizeLong() == 0) {
    // A record at its defaults decodes in place; on failure it goes back to its defaults.
    if (parseInto(record, bytes)) return std::nullopt;
    record.Clear();
    return decodingError(descriptor);
  }
  // Check the bytes on a scratch record first: a failure leaves the record untouched, and a success
  // merges into it in place, so that pointers to its sub-records stay valid.
  std::unique_ptr<google::protobuf::Message> scratch(record.New());
  if (!parseInto(*scratch, bytes)) return decodingError(descriptor);
  parseInto(record, bytes);
  return std::nullopt;
}

std::string encodeWireBytes(const google::protobuf::Message& record) {
  std::string bytes;
  {
    google::protobuf::io::StringOutputStream stream(&bytes);
    google::protobuf::io::CodedOutputStream output(&stream);
    output.SetSerializationDeterministic(true);
    record.SerializePartialToCodedStream(&output);
  }
  return bytes;
}

bool recordsEqual(const google::protobuf::Message& a, const google::protobuf::Message& b) {
  if (a.GetDescriptor() != b.GetDescriptor()) return false;
  // The differencer compares known fields by value (maps as maps) but unknown fields regardless of
  // their order; the encodings compare the unknown fields byte for byte at every level.
  return google::protobuf::util::MessageDifferencer::Equals(a, b) &&
         encodeWireBytes(a) == encodeWireBytes(b);
}

std::size_t recordHash(const google::protobuf::Message& record) {
  return std::hash<std::string>{}(encodeWireBytes(record));
}

QString recordName(const google::protobuf::Descriptor& descriptor) {
  const std::string& package = descriptor.file()->package();
  QString name = QString::fromStdString(package);
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  const std::string& fullName = descriptor.full_name();
  const std::size_t skip = package.empty() ? 0 : package.size() + 1;
  return name + QLatin1Char('_') + QString::fromStdString(fullName.substr(skip));
}

QString debugText(const google::protobuf::Message& record) {
  return QStringLiteral("ostrel.") + recordName(*record.GetDescriptor());
}

const std::vector<FieldName>& fieldNameTable(const google::protobuf::Descriptor& descriptor) {
  static std::mutex mutex;
  static std::unordered_map<const google::protobuf::Descriptor*, std::vector<FieldName>> tables;
  std::lock_guard lock(mutex);
  auto [entry, inserted] = tables.try_emplace(&descriptor);
  if (inserted) {
    std::vector<FieldName>& table = entry->second;
    for (int i = 0; i < descriptor.field_count(); ++i) {
      const google::protobuf::FieldDescriptor* field = descriptor.field(i);
      table.push_back({field->number(), field->name(), field->json_name()});
    }
    std::sort(table.begin(), table.end(),
              [](const FieldName& x, const FieldName& y) { return x.number < y.number; });
  }
  return entry->second;
}

}  // namespace ostrel
