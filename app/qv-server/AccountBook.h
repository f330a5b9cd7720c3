#pragma once
// The levels each account has passed, shared by every connection.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

class AccountBook {
 public:
  // A stable id for the account, made on first sight.
  std::int64_t IdOf(const std::string& account);
  void RecordPass(const std::string& account, std::int32_t levelId);
  // Passed levels in increasing order.
  std::set<std::int32_t> Passed(const std::string& account);

 private:
  std::mutex mLock;
  std::map<std::string, std::int64_t> mIds;
  std::map<std::string, std::set<std::int32_t>> mPassed;
};
