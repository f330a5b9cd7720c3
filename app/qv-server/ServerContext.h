#pragma once
// What every connection of qv-server shares: the settings, the level table,
// the account book and the count of open connections.

#include <atomic>
#include <cstddef>

#include "app/qv-server/AccountBook.h"
#include "app/qv-server/LevelTable.h"
#include "app/qv-server/ServerOptions.h"

struct ServerContext {
  const ServerOptions& options;
  const LevelTable& levels;
  AccountBook& book;
  std::atomic<std::size_t> connections{0};
};
