#pragma once

#include <QString>

namespace ostrel {

// The name of a gRPC status code as failure messages spell it ("unavailable", "internalError");
// codes outside 1 to 16 read as "unknown".
QString grpcStatusName(int code);

}  // namespace ostrel
