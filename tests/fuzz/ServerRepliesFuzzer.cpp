// Server replies: the first byte picks one reply or stream-message type of the four services, the
// rest is its wire encoding. An accepted record must encode to bytes that decode to the same
// encoding, and the rules that read replies (level progress, error texts) must hold up.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "messages/GameRecords.h"
#include "messages/GamesRecords.h"
#include "messages/MarketRecords.h"
#include "messages/RecordModel.h"
#include "messages/TradingRecords.h"
#include "net/MarketErrorText.h"
#include "net/SessionExpiry.h"
#include "net/UserProgressStats.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Every reply type of every method of the four services, in a fixed order.
std::vector<const Descriptor*> replyTypes() {
  const google::protobuf::FileDescriptor* files[] = {
      game::GetUserStatsResponse::descriptor()->file(),
      games::SubmitEventResponse::descriptor()->file(),
      market::GetMarketConfigResponse::descriptor()->file(),
      trading::LoginResponse::descriptor()->file(),
  };
  std::vector<const Descriptor*> types;
  std::set<const Descriptor*> seen;
  for (const google::protobuf::FileDescriptor* file : files) {
    for (int s = 0; s < file->service_count(); ++s) {
      const google::protobuf::ServiceDescriptor* service = file->service(s);
      for (int m = 0; m < service->method_count(); ++m) {
        const Descriptor* type = service->method(m)->output_type();
        if (seen.insert(type).second) types.push_back(type);
      }
    }
  }
  return types;
}

const std::vector<const Descriptor*>& allReplyTypes() {
  static const std::vector<const Descriptor*> types = replyTypes();
  return types;
}

// Runs the error-text rules over every string field named like an error of the record.
void readErrorTexts(const Message& record) {
  const google::protobuf::Reflection* reflection = record.GetReflection();
  const Descriptor* descriptor = record.GetDescriptor();
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const FieldDescriptor* field = descriptor->field(i);
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_STRING || field->is_repeated()) continue;
    if (field->name().find("error") == std::string::npos &&
        field->name().find("message") == std::string::npos) {
      continue;
    }
    const QString text = QString::fromStdString(reflection->GetString(record, field));
    (void)ostrel::sanitizeMarketErrorMessage(text);
    (void)ostrel::isSessionExpiredError(13, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ostrel::installProtobufLogRedirection();
  const std::vector<const Descriptor*>& types = allReplyTypes();
  const Descriptor* type = types[data[0] % types.size()];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  std::unique_ptr<Message> record(prototype->New());
  if (ostrel::mergeWireBytes(*record, bytes)) return 0;

  const std::string encoded = ostrel::encodeWireBytes(*record);
  std::unique_ptr<Message> again(prototype->New());
  if (ostrel::mergeWireBytes(*again, encoded)) std::abort();
  if (ostrel::encodeWireBytes(*again) != encoded) std::abort();
  (void)ostrel::recordHash(*record);
  (void)ostrel::debugText(*record);
  (void)ostrel::recordsEqual(*record, *again);

  readErrorTexts(*record);
  if (const auto* stats = dynamic_cast<const game::GetUserStatsResponse*>(record.get())) {
    (void)ostrel::UserProgressStats::fromUserStats(*stats);
  }
  return 0;
}
