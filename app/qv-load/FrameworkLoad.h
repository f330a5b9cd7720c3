#pragma once
// The framework's client under load: one NetManager per client, each pumped
// by its own update thread, replies taken by persistent listeners.

#include <memory>
#include <vector>

#include "app/qv-load/LoadOptions.h"
#include "app/qv-load/LoadPlan.h"

namespace Load {

// Runs every client to the end or until the time-out; one log per client.
std::vector<std::unique_ptr<ClientLog>> RunFramework(const LoadOptions& options);

}  // namespace Load
