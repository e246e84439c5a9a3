#pragma once

namespace ostrel {

// Keeps the gRPC runtime's own log lines (handshake failures, connection errors) off the console:
// the app's console carries only its own lines, and every failure reaches the caller as a status.
// Idempotent; called before the first channel or server is made.
void installGrpcLogRedirection();

}  // namespace ostrel
