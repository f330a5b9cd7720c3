#pragma once
// qv-load's own client: every connection on one pool of threads (Boost.Asio),
// framing replies with the framework's PacketFraming.

#include <memory>
#include <vector>

#include "app/qv-load/LoadOptions.h"
#include "app/qv-load/LoadPlan.h"

namespace Load {

// Runs every client to the end or until the time-out; one log per client.
std::vector<std::unique_ptr<ClientLog>> RunAsio(const LoadOptions& options);

}  // namespace Load
