/*
 * Turns a gRPC status number into its name by indexing a fixed table.
 */
#include "net/GrpcStatusName.h"

#include <array>

namespace ostrel {

QString grpcStatusName(int code) {
  static constexpr std::array<const char*, 17> names{
      "ok",       "cancelled",      "unknown",          "invalidArgument",   "deadlineExceeded",
      "notFound", "alreadyExists",  "permissionDenied", "resourceExhausted", "failedPrecondition",
      "aborted",  "outOfRange",     "unimplemented",    "internalError",     "unavailable",
      "dataLoss", "unauthenticated"};
  // The table is in code order: 14 gives "unavailable", while -1 or 17 falls outside it and gives
  // "unknown".
  if (code < 0 || code >= static_cast<int>(names.size())) return QStringLiteral("unknown");
  return QLatin1String(names[static_cast<size_t>(code)]);
}

}  // namespace ostrel
