#pragma once

// Wire bytes written as hex pairs in tests ("0A 00"), and readable records in failure messages.

#include <google/protobuf/message.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "messages/RecordModel.h"

namespace ostrel::testing {

inline std::string bytesFromHex(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int digit = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  return bytes;
}

inline std::string hexOf(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    if (!hex.empty()) hex.push_back(' ');
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  return hex;
}

// The record's name and its wire bytes; never its fields as text.
inline void printRecord(const google::protobuf::Message& record, std::ostream* out) {
  *out << debugText(record).toStdString() << " [" << hexOf(encodeWireBytes(record)) << "]";
}

}  // namespace ostrel::testing

// GoogleTest finds these by argument-dependent lookup.
namespace game {
template <ostrel::Record R>
void PrintTo(const R& record, std::ostream* out) {
  ostrel::testing::printRecord(record, out);
}
}  // namespace game
namespace games {
template <ostrel::Record R>
void PrintTo(const R& record, std::ostream* out) {
  ostrel::testing::printRecord(record, out);
}
}  // namespace games
namespace market {
template <ostrel::Record R>
void PrintTo(const R& record, std::ostream* out) {
  ostrel::testing::printRecord(record, out);
}
}  // namespace market
namespace trading {
template <ostrel::Record R>
void PrintTo(const R& record, std::ostream* out) {
  ostrel::testing::printRecord(record, out);
}
}  // namespace trading
