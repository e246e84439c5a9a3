#pragma once

// What every protocol record offers beyond protoc's generated class: wire decoding that reports
// malformed input as an AppError and enforces the nesting limit, a deterministic encoding,
// equality that includes unknown fields, a hash consistent with it, a debug text that never shows a
// field value, and the field name table.

#include <google/protobuf/message.h>

#include <QString>

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppError.h"

namespace ostrel {

// A protoc-generated record of one of the four protocol packages.
template <class R>
concept Record = std::derived_from<R, google::protobuf::Message>;

// A decoded record may hold at most this many levels: the record itself, every sub-record and every
// group inside its unknown fields count one level each.
inline constexpr int kRecordNestingLimit = 100;

// The error of malformed wire input: a tag, varint or length cut short or out of range, a string
// that is not UTF-8, or more than kRecordNestingLimit levels.
inline constexpr int kRecordDecodingErrorCode = 1;
QString recordDecodingErrorDomain();

// Merges the encoded fields into `record`, as a second occurrence on the wire would: singular
// fields are replaced, lists appended, sub-records merged in place, unknown fields appended. On
// malformed input `record` is left as it was and the error is returned.
std::optional<AppError> mergeWireBytes(google::protobuf::Message& record, std::string_view bytes);

// Decodes a whole record; throws AppError on malformed input.
template <Record R>
R decodeWireBytes(std::string_view bytes) {
  R record;
  if (std::optional<AppError> error = mergeWireBytes(record, bytes)) throw *error;
  return record;
}

// Known fields in field-number order (map entries sorted by key), then the unknown fields exactly
// as they were read.
std::string encodeWireBytes(const google::protobuf::Message& record);

// Same type, equal known fields (absent and present-but-empty sub-records differ; maps compare as
// sets of pairs) and byte-equal unknown fields at every level. False for records of two types.
bool recordsEqual(const google::protobuf::Message& a, const google::protobuf::Message& b);

// A hash of the deterministic encoding, so that equal records hash alike.
std::size_t recordHash(const google::protobuf::Message& record);

struct RecordHash {
  std::size_t operator()(const google::protobuf::Message& record) const {
    return recordHash(record);
  }
};

// The record type's name: the package in capitals and "_" before the message name
// ("Game_LoginRequest" for game.LoginRequest).
QString recordName(const google::protobuf::Descriptor& descriptor);

// "ostrel." and the record name. Never shows a field value, so that records holding secrets can be
// named in console lines.
QString debugText(const google::protobuf::Message& record);

struct FieldName {
  int number = 0;
  std::string_view protoName;
  std::string_view jsonName;
};

// The fields of a record type in field-number order, with their proto and JSON names. Built once
// per type on first use; safe from any thread.
const std::vector<FieldName>& fieldNameTable(const google::protobuf::Descriptor& descriptor);

template <Record R>
const std::vector<FieldName>& fieldNameTable() {
  return fieldNameTable(*R::descriptor());
}

// Keeps protobuf's own log lines (for example on invalid UTF-8) off the console; a failed decoding
// reports them in its error instead. Fatal lines still reach standard error. Idempotent and safe
// from any thread; the decoding helpers and the service clients call it themselves.
void installProtobufLogRedirection();

}  // namespace ostrel

// `==` and `!=` for the records of every package, found by argument-dependent lookup.
namespace game {
template <ostrel::Record R>
bool operator==(const R& a, const R& b) {
  return ostrel::recordsEqual(a, b);
}
}  // namespace game

namespace games {
template <ostrel::Record R>
bool operator==(const R& a, const R& b) {
  return ostrel::recordsEqual(a, b);
}
}  // namespace games

namespace market {
template <ostrel::Record R>
bool operator==(const R& a, const R& b) {
  return ostrel::recordsEqual(a, b);
}
}  // namespace market

namespace trading {
template <ostrel::Record R>
bool operator==(const R& a, const R& b) {
  return ostrel::recordsEqual(a, b);
}
}  // namespace trading
