/*
 * Replaces gRPC's log function with one that discards each line, installed once per process.
 */
#include "net/GrpcLogRedirection.h"

#include <grpc/support/log.h>

namespace ostrel {
namespace {

void dropLine(gpr_log_func_args*) {}

}  // namespace

void installGrpcLogRedirection() {
  static const bool installed = [] {
    gpr_set_log_function(&dropLine);
    return true;
  }();
  (void)installed;
}

}  // namespace ostrel
