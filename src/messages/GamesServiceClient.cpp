/*
 * Wraps the given channel in one shared generic stub and installs the protobuf log redirection.
 */
#include "messages/GamesServiceClient.h"

#include <grpcpp/channel.h>

#include <utility>

namespace ostrel {

GamesServiceClient::GamesServiceClient(std::shared_ptr<grpc::ChannelInterface> channel)
    : stub_(std::make_shared<grpc::GenericStub>(std::move(channel))) {
  installProtobufLogRedirection();
}

}  // namespace ostrel
