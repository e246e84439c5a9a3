#include "testing/standalone/HostileReplies.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "testing/ScriptedGrpcServer.h"

namespace ostrel::testing {

namespace {

namespace pb = google::protobuf;
using Json = nlohmann::json;

constexpr std::array kFamilyNames = {"huge-numbers", "huge-lists", "markup", "malformed-ids"};
constexpr std::array kServices = {"game.GameService", "games.GamesService",
                                  "market.MarketplaceService", "trading.TradingService"};
// The app configuration names the servers themselves: rewritten, the app could reach none. The
// player list is the app's reference for every card.
constexpr std::array kLeftAlone = {"GetAppConfig", "GetPlayersFull"};
// Larger texts (the player list) are not read as documents.
constexpr std::size_t kLargestDocument = 4 * 1024 * 1024;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Field names of the records (snake case) and keys of the documents (camel case).
bool isSecret(const std::string& name) {
  const std::string l = lower(name);
  return l.find("token") != std::string::npos || l.find("secret") != std::string::npos ||
         l.find("password") != std::string::npos || l == "admin_key" || l == "code";
}

// User names and addresses are what the app sends back as the account: ids too.
bool isId(const std::string& name) {
  const std::string l = lower(name);
  return l == "username" || l == "usernames" || l.find("email") != std::string::npos ||
         name == "id" || name == "ids" || endsWith(name, "_id") || endsWith(name, "_ids") ||
         endsWith(name, "Id") || endsWith(name, "Ids") || endsWith(name, "ID");
}

bool isAddress(const std::string& name) {
  const std::string l = lower(name);
  return endsWith(l, "url") || endsWith(l, "path") || endsWith(l, "image") ||
         endsWith(l, "address");
}

const pb::MethodDescriptor* methodNamed(const std::string& method) {
  if (method.size() < 2 || method.front() != '/') return nullptr;
  std::string full = method.substr(1);
  const std::size_t slash = full.find('/');
  if (slash == std::string::npos) return nullptr;
  full[slash] = '.';
  return pb::DescriptorPool::generated_pool()->FindMethodByName(full);
}

class Rewriter {
public:
  Rewriter(const HostileOptions& options, int length)
      : options_(options), image_(options.markupImageUrl.toStdString()), length_(length) {}

  void message(pb::Message& record) {
    const pb::Reflection* reflection = record.GetReflection();
    std::vector<const pb::FieldDescriptor*> fields;
    reflection->ListFields(record, &fields);
    for (const pb::FieldDescriptor* field : fields) {
      if (field->is_map()) continue;
      if (field->is_repeated()) {
        repeated(record, field);
      } else {
        singular(record, field);
      }
    }
  }

  void document(Json& value, const std::string& key, bool grown) {
    if (value.is_object()) {
      for (auto& [name, member] : value.items()) document(member, name, grown);
    } else if (value.is_array()) {
      if (options_.family == HostileFamily::hugeLists && !grown && !value.empty()) {
        const Json first = value;
        for (std::size_t i = value.size(); i < std::size_t(length_); ++i) {
          Json copy = first[i % first.size()];
          distinctIds(copy, i);
          value.push_back(std::move(copy));
        }
        grown = true;
      }
      for (Json& element : value) document(element, key, grown);
    } else if (value.is_number()) {
      if (options_.family == HostileFamily::hugeNumbers) value = hugeNumber(value, key.size());
    } else if (value.is_string()) {
      value = text(key, value.get<std::string>(), grown);
    }
  }

private:
  void singular(pb::Message& record, const pb::FieldDescriptor* field) {
    const pb::Reflection* r = record.GetReflection();
    const int number = field->number();
    switch (field->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        message(*r->MutableMessage(&record, field));
        return;
      case pb::FieldDescriptor::CPPTYPE_STRING:
        if (field->type() == pb::FieldDescriptor::TYPE_STRING) {
          r->SetString(&record, field, text(field->name(), r->GetString(record, field), false));
        } else if (auto rewritten =
                       rewrittenDocument(field->name(), r->GetString(record, field), false)) {
          r->SetString(&record, field, *std::move(rewritten));
        }
        return;
      default:
        if (options_.family != HostileFamily::hugeNumbers) return;
        setHuge(record, field, -1, number);
    }
  }

  void repeated(pb::Message& record, const pb::FieldDescriptor* field) {
    const pb::Reflection* r = record.GetReflection();
    const int size = r->FieldSize(record, field);
    if (options_.family == HostileFamily::hugeLists && size > 0) {
      grow(record, field, size);
      return;
    }
    for (int i = 0; i < size; ++i) {
      switch (field->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
          message(*r->MutableRepeatedMessage(&record, field, i));
          break;
        case pb::FieldDescriptor::CPPTYPE_STRING:
          if (field->type() == pb::FieldDescriptor::TYPE_STRING)
            r->SetRepeatedString(
                &record, field, i,
                text(field->name(), r->GetRepeatedString(record, field, i), false));
          break;
        default:
          if (options_.family == HostileFamily::hugeNumbers)
            setHuge(record, field, i, field->number());
      }
    }
  }

  // Copies of the list's entries in turn, each with ids of its own; the copies are not grown.
  void grow(pb::Message& record, const pb::FieldDescriptor* field, int size) {
    const pb::Reflection* r = record.GetReflection();
    for (int i = size; i < length_; ++i) {
      const int from = i % size;
      switch (field->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_MESSAGE: {
          std::unique_ptr<pb::Message> copy(r->GetRepeatedMessage(record, field, from).New());
          copy->CopyFrom(r->GetRepeatedMessage(record, field, from));
          distinctIds(*copy, i);
          r->AddAllocatedMessage(&record, field, copy.release());
          break;
        }
        case pb::FieldDescriptor::CPPTYPE_STRING: {
          std::string value = r->GetRepeatedString(record, field, from);
          if (isId(field->name())) value += "~" + std::to_string(i);
          r->AddString(&record, field, std::move(value));
          break;
        }
        case pb::FieldDescriptor::CPPTYPE_INT32:
          r->AddInt32(&record, field, r->GetRepeatedInt32(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_INT64:
          r->AddInt64(&record, field, r->GetRepeatedInt64(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_UINT32:
          r->AddUInt32(&record, field, r->GetRepeatedUInt32(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_UINT64:
          r->AddUInt64(&record, field, r->GetRepeatedUInt64(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_DOUBLE:
          r->AddDouble(&record, field, r->GetRepeatedDouble(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_FLOAT:
          r->AddFloat(&record, field, r->GetRepeatedFloat(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_BOOL:
          r->AddBool(&record, field, r->GetRepeatedBool(record, field, from));
          break;
        case pb::FieldDescriptor::CPPTYPE_ENUM:
          r->AddEnumValue(&record, field, r->GetRepeatedEnumValue(record, field, from));
          break;
      }
    }
  }

  static void distinctIds(pb::Message& record, int copy) {
    const pb::Reflection* r = record.GetReflection();
    std::vector<const pb::FieldDescriptor*> fields;
    r->ListFields(record, &fields);
    for (const pb::FieldDescriptor* field : fields) {
      if (field->is_repeated() || field->type() != pb::FieldDescriptor::TYPE_STRING ||
          !isId(field->name()))
        continue;
      r->SetString(&record, field, r->GetString(record, field) + "~" + std::to_string(copy));
    }
  }

  static void distinctIds(Json& value, std::size_t copy) {
    if (!value.is_object()) return;
    for (auto& [name, member] : value.items()) {
      if (member.is_string() && isId(name))
        member = member.get<std::string>() + "~" + std::to_string(copy);
    }
  }

  // Negative extremes for every third field, so that both ends are met.
  static bool negative(int number) { return number % 3 == 0; }

  void setHuge(pb::Message& record, const pb::FieldDescriptor* field, int index, int number) {
    const pb::Reflection* r = record.GetReflection();
    const bool repeated = index >= 0;
    switch (field->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: {
        const auto value = negative(number) ? std::numeric_limits<int32_t>::min()
                                            : std::numeric_limits<int32_t>::max();
        repeated ? r->SetRepeatedInt32(&record, field, index, value)
                 : r->SetInt32(&record, field, value);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_INT64: {
        const auto value = negative(number) ? std::numeric_limits<int64_t>::min()
                                            : std::numeric_limits<int64_t>::max();
        repeated ? r->SetRepeatedInt64(&record, field, index, value)
                 : r->SetInt64(&record, field, value);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_UINT32:
        repeated ? r->SetRepeatedUInt32(&record, field, index, std::numeric_limits<uint32_t>::max())
                 : r->SetUInt32(&record, field, std::numeric_limits<uint32_t>::max());
        break;
      case pb::FieldDescriptor::CPPTYPE_UINT64:
        repeated ? r->SetRepeatedUInt64(&record, field, index, std::numeric_limits<uint64_t>::max())
                 : r->SetUInt64(&record, field, std::numeric_limits<uint64_t>::max());
        break;
      case pb::FieldDescriptor::CPPTYPE_DOUBLE: {
        const double value = negative(number) ? -1e308 : 1e308;
        repeated ? r->SetRepeatedDouble(&record, field, index, value)
                 : r->SetDouble(&record, field, value);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_FLOAT: {
        const float value = negative(number) ? -3e38f : 3e38f;
        repeated ? r->SetRepeatedFloat(&record, field, index, value)
                 : r->SetFloat(&record, field, value);
        break;
      }
      default:
        break;
    }
  }

  static Json hugeNumber(const Json& value, std::size_t salt) {
    const bool below = negative(static_cast<int>(salt));
    if (value.is_number_float()) return below ? -1e308 : 1e308;
    if (below) return std::numeric_limits<int64_t>::min();
    return std::numeric_limits<int64_t>::max();
  }

  // A JSON document inside a field (the catalogue, requirements), rewritten as a whole.
  std::optional<std::string> rewrittenDocument(const std::string& name, const std::string& value,
                                               bool grown) {
    if (value.size() > kLargestDocument || value.empty() ||
        (value.front() != '{' && value.front() != '['))
      return std::nullopt;
    Json parsed = Json::parse(value, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    document(parsed, name, grown);
    return parsed.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  std::string text(const std::string& name, const std::string& value, bool grown) {
    if (isSecret(name)) return value;
    if (auto rewritten = rewrittenDocument(name, value, grown)) return *std::move(rewritten);
    switch (options_.family) {
      case HostileFamily::markup:
        if (value.empty() || isId(name) || isAddress(name)) return value;
        return "<b><font color=\"red\">" + value + "</font></b><img src=\"" + image_ + "\">";
      case HostileFamily::malformedIds:
        if (isId(name)) return malformedId();
        if (isAddress(name)) return malformedAddress();
        return value;
      default:
        return value;
    }
  }

  std::string malformedId() {
    static const std::array<std::string, 7> ids = {"",
                                                   "../../../../etc/passwd",
                                                   std::string(5000, 'x'),
                                                   "<b>id</b>",
                                                   " spaced id\n",
                                                   "%2e%2e%2fid",
                                                   "\xF0\x9F\x92\xA5"};
    return ids[ids_++ % ids.size()];
  }

  std::string malformedAddress() {
    const std::array<std::string, 6> addresses = {
        image_, "file:///etc/passwd", "../../../../etc/passwd", "javascript:alert(1)", "https://",
        ""};
    return addresses[addresses_++ % addresses.size()];
  }

  const HostileOptions& options_;
  const std::string image_;
  const int length_;
  std::size_t ids_ = 0;
  std::size_t addresses_ = 0;
};

}  // namespace

std::optional<HostileFamily> hostileFamilyNamed(const QString& name) {
  for (std::size_t i = 0; i < kFamilyNames.size(); ++i) {
    if (name == QLatin1String(kFamilyNames[i])) return static_cast<HostileFamily>(i);
  }
  return std::nullopt;
}

QString hostileFamilyNames() {
  QStringList names;
  for (const char* name : kFamilyNames) names << QString::fromLatin1(name);
  return names.join(QStringLiteral(", "));
}

std::string hostileReply(const HostileOptions& options, const std::string& method,
                         const std::string& reply) {
  const pb::MethodDescriptor* descriptor = methodNamed(method);
  if (!descriptor ||
      std::find(kLeftAlone.begin(), kLeftAlone.end(), descriptor->name()) != kLeftAlone.end())
    return reply;
  const pb::Message* prototype =
      pb::MessageFactory::generated_factory()->GetPrototype(descriptor->output_type());
  if (!prototype) return reply;
  std::unique_ptr<pb::Message> parsed(prototype->New());
  if (!parsed->ParseFromString(reply)) return reply;
  const auto rewrite = [&](int length) {
    std::unique_ptr<pb::Message> record(parsed->New());
    record->CopyFrom(*parsed);
    Rewriter(options, length).message(*record);
    return record->SerializeAsString();
  };
  if (options.family != HostileFamily::hugeLists) return rewrite(options.hugeListLength);
  // The reply grows about linearly with the lists' length: two short growths give the length at
  // which it reaches the receive limit, and a longer list is cut back until it fits.
  constexpr int kProbe = 64;
  const int most = options.hugeListLength;
  if (most <= 2 * kProbe) return rewrite(most);
  const double shorter = double(rewrite(kProbe).size());
  const double perEntry = (double(rewrite(2 * kProbe).size()) - shorter) / kProbe;
  if (perEntry <= 0) return rewrite(most);
  int length =
      int(std::min<double>(most, kProbe + (double(kReceiveLimitBytes) - shorter) / perEntry));
  std::string grown = rewrite(length);
  while (grown.size() > kReceiveLimitBytes && length > kProbe) {
    const double over = double(grown.size() - kReceiveLimitBytes);
    length = std::max(kProbe, length - 1 - int(over / perEntry));
    grown = rewrite(length);
  }
  return grown;
}

void serveHostile(ScriptedGrpcServer& server, const HostileOptions& options) {
  for (const char* serviceName : kServices) {
    const pb::ServiceDescriptor* service =
        pb::DescriptorPool::generated_pool()->FindServiceByName(serviceName);
    if (!service) continue;
    for (int i = 0; i < service->method_count(); ++i) {
      const std::string method = "/" + service->full_name() + "/" + service->method(i)->name();
      if (ScriptedGrpcServer::StreamHandler streams = server.streamHandlerFor(method)) {
        server.onServerStream(
            method, [streams, options, method](const ScriptedGrpcServer::ReceivedCall& call,
                                               ScriptedGrpcServer::ServerStream stream) {
              streams(call, stream.rewritten([options, method](std::string message) {
                return hostileReply(options, method, message);
              }));
            });
      }
      ScriptedGrpcServer::UnaryHandler handler = server.handlerFor(method);
      if (!handler) continue;
      server.onUnary(method,
                     [handler, options, method](const ScriptedGrpcServer::ReceivedCall& call)
                         -> std::optional<ScriptedGrpcServer::Reply> {
                       std::optional<ScriptedGrpcServer::Reply> reply = handler(call);
                       if (reply && reply->status.ok())
                         reply->message = hostileReply(options, method, reply->message);
                       return reply;
                     });
    }
  }
}

}  // namespace ostrel::testing
