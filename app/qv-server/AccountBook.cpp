#include "app/qv-server/AccountBook.h"

std::int64_t AccountBook::IdOf(const std::string& account) {
  std::lock_guard lock(mLock);
  const auto [it, added] = mIds.try_emplace(account, static_cast<std::int64_t>(mIds.size()) + 1);
  return it->second;
}

void AccountBook::RecordPass(const std::string& account, std::int32_t levelId) {
  std::lock_guard lock(mLock);
  mPassed[account].insert(levelId);
}

std::set<std::int32_t> AccountBook::Passed(const std::string& account) {
  std::lock_guard lock(mLock);
  const auto it = mPassed.find(account);
  return it == mPassed.end() ? std::set<std::int32_t>{} : it->second;
}
