#pragma once
// The accounts qv-server knows and the levels each has passed, shared by every
// connection (one lock). Bounded: at most maxAccounts accounts, and passes only
// of levels in the server's table. With a database file every change is
// written through at once, so a restart keeps accounts and passes.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class AccountBook {
 public:
  enum class Status { Ok, Full, StorageFailed };

  // dbPath empty keeps the book in memory only. Throws std::runtime_error
  // when the database cannot be opened or read.
  explicit AccountBook(std::size_t maxAccounts, const std::string& dbPath = {});
  ~AccountBook();
  AccountBook(const AccountBook&) = delete;
  AccountBook& operator=(const AccountBook&) = delete;

  // The id of account in id, made on first sight; Full when the account is
  // new and the book holds maxAccounts already.
  Status IdOf(const std::string& account, std::int64_t& id);
  // Records that the account with this id (from IdOf) passed levelId.
  Status RecordPass(std::int64_t accountId, std::int32_t levelId);
  // Passed levels in increasing order.
  [[nodiscard]] std::vector<std::int32_t> Passed(std::int64_t accountId);
  [[nodiscard]] std::size_t size();

 private:
  void Open(const std::string& dbPath);
  void Load();
  bool Execute(const char* sql, std::int64_t first, const std::string* text, std::int64_t second);

  const std::size_t mMaxAccounts;
  std::mutex mLock;
  std::map<std::string, std::int64_t> mIds;
  std::map<std::int64_t, std::vector<std::int32_t>> mPassed;
  sqlite3* mDb = nullptr;
};
