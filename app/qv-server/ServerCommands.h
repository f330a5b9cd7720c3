#pragma once
// What qv-server understands: the command field of a request's message head
// names the request, since requests travel as bare messages.
//
// Every reply echoes the five head fields of its request. For the three game
// commands, a state other than 0 asks for Result{code = state} with the
// normal reply still packed in content.

#include <cstddef>
#include <cstdint>

namespace QvServer {

enum Command : std::int32_t {
  kLogin = 1000,           // LoginReq -> LoginRes, then LevelInfoRes
  kLevelEnter = 1001,      // LevelEnterReq -> LevelEnterRes
  kLevelEndBattle = 1002,  // LevelEndBattleReq -> LevelEndBattleRes (records a pass)
  kClose = 9000,           // closes the connection once earlier replies are written
  kResultCode = 9001,      // Result{code = state}, no content
  kWriteMode = 9002,       // state selects a WriteMode for later replies; sequence: piece size
  kRaw = 9003,             // writes the request's body bytes back unchanged
};

enum WriteMode : std::int32_t {
  kWhole = 0,     // one write per packet
  kSplit = 1,     // every packet in pieces of `sequence` bytes, a short pause between
  kCoalesce = 2,  // all replies to one read in a single write
};

// Result codes of the server's own, with no content.
constexpr std::int32_t kUnknownCommand = 1;
constexpr std::int32_t kBadRequest = 2;       // the body does not parse, or a name is too long
constexpr std::int32_t kUnknownLevel = 3;     // the level id is not in the server's table
constexpr std::int32_t kNotLoggedIn = 4;      // a pass needs a login on the connection first
constexpr std::int32_t kAccountBookFull = 5;  // a new account name when the book is full
constexpr std::int32_t kStorageFailed = 6;    // the account database refused the change

// Longer account names are refused (kBadRequest): replies echo the name.
constexpr std::size_t kMaxAccountName = 256;

}  // namespace QvServer
