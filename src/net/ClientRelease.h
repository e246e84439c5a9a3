#pragma once

#include <QString>
#include <stop_token>
#include <utility>

namespace ostrel {

// The release of a service client: requested when the client is destroyed, so that its running
// calls are cancelled. Its token outlives the client: a call coroutine of the client takes the
// token before it suspends and, once it resumes, reads it before touching the client. Declare it
// as the client's last member, so that it is released first.
class ClientRelease {
public:
  ClientRelease() = default;
  ~ClientRelease() { source_.request_stop(); }
  ClientRelease(const ClientRelease&) = delete;
  ClientRelease& operator=(const ClientRelease&) = delete;

  std::stop_token token() const { return source_.get_token(); }
  // The same before the client goes (the app's exit): its calls are cancelled, and any it is
  // asked for later fails at once.
  void release() { source_.request_stop(); }

  // The cause that a released client's calls fail with.
  static QString releasedCause() { return QStringLiteral("The client was released"); }

private:
  std::stop_source source_;
};

// A call's stop: requested by the caller's stop or by the client's release, whichever comes first.
// A coroutine local: it stays where it was made.
class CallStop {
public:
  CallStop(std::stop_token caller, std::stop_token released)
      : onCaller_(std::move(caller), Request{&source_}),
        onRelease_(std::move(released), Request{&source_}) {}
  CallStop(const CallStop&) = delete;
  CallStop& operator=(const CallStop&) = delete;

  std::stop_token token() const { return source_.get_token(); }

private:
  struct Request {
    std::stop_source* source;
    void operator()() const noexcept { source->request_stop(); }
  };

  std::stop_source source_;
  std::stop_callback<Request> onCaller_;
  std::stop_callback<Request> onRelease_;
};

}  // namespace ostrel
