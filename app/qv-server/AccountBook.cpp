/*
 * Keeps accounts and their passed levels in two maps, mIds from name to id and mPassed from id to
 * a sorted level list, and mirrors changes to SQLite when a path was given. The constructor loads
 * the database into the maps; after that, lookups are answered from memory. IdOf and RecordPass
 * write the database first and the maps second, so a failed write leaves memory as it was. The
 * public methods take mLock, while Open, Load and Execute don't: the first two run during
 * construction and Execute runs under its caller's lock.
 */
#include "app/qv-server/AccountBook.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS passes(account INTEGER NOT NULL, level INTEGER NOT NULL,"
    " PRIMARY KEY(account, level)) WITHOUT ROWID;";
constexpr const char* kInsertAccount = "INSERT INTO accounts(id, name) VALUES(?1, ?2)";
constexpr const char* kInsertPass = "INSERT OR IGNORE INTO passes(account, level) VALUES(?1, ?2)";

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The returned statement must be destroyed before the connection is closed, as sqlite3_close
// refuses while a statement is open.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("can't prepare the account query: ") + sqlite3_errmsg(db));
  }
  return {statement, &sqlite3_finalize};
}

}  // namespace

AccountBook::AccountBook(std::size_t maxAccounts, const std::string& dbPath) : mMaxAccounts(maxAccounts) {
  if (dbPath.empty()) return;
  try {
    Open(dbPath);
    Load();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the connection is closed here;
    // unwinding has already finalized Load's statements.
    sqlite3_close(mDb);
    throw;
  }
}

AccountBook::~AccountBook() { sqlite3_close(mDb); }

void AccountBook::Open(const std::string& dbPath) {
  // The book's lock serialises every use of the connection.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(dbPath.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
    throw std::runtime_error("can't open the account database " + dbPath + ": " + sqlite3_errmsg(mDb));
  }
  // Waits up to two seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(mDb, 2000);
  if (sqlite3_exec(mDb, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error("can't set up the account database " + dbPath + ": " + sqlite3_errmsg(mDb));
  }
}

void AccountBook::Load() {
  const Statement accounts = Prepare(mDb, "SELECT id, name FROM accounts");
  while (sqlite3_step(accounts.get()) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(accounts.get(), 1));
    const std::string name(text == nullptr ? "" : text, static_cast<std::size_t>(sqlite3_column_bytes(accounts.get(), 1)));
    const std::int64_t id = sqlite3_column_int64(accounts.get(), 0);
    mIds.emplace(name, id);
    // An account without passes still needs an entry, since RecordPass refuses an id that mPassed
    // lacks and IdOf derives the next id from its last key.
    mPassed.try_emplace(id);
  }
  // The order by level lets push_back keep each list sorted, which RecordPass's binary search
  // needs.
  const Statement passes = Prepare(mDb, "SELECT account, level FROM passes ORDER BY account, level");
  while (sqlite3_step(passes.get()) == SQLITE_ROW) {
    const auto it = mPassed.find(sqlite3_column_int64(passes.get(), 0));
    if (it != mPassed.end()) it->second.push_back(sqlite3_column_int(passes.get(), 1));
  }
}

// Binds first to ?1, and to ?2 either text or, when text is null, second. Without a database it
// reports success, which lets the callers work in memory only.
bool AccountBook::Execute(const char* sql, std::int64_t first, const std::string* text, std::int64_t second) {
  if (mDb == nullptr) return true;
  try {
    const Statement statement = Prepare(mDb, sql);
    sqlite3_bind_int64(statement.get(), 1, first);
    if (text != nullptr) {
      sqlite3_bind_text(statement.get(), 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int64(statement.get(), 2, second);
    }
    if (sqlite3_step(statement.get()) == SQLITE_DONE) return true;
  } catch (const std::exception&) {
  }
  std::fprintf(stderr, "qv-server: can't write the account database: %s\n", sqlite3_errmsg(mDb));
  return false;
}

AccountBook::Status AccountBook::IdOf(const std::string& account, std::int64_t& id) {
  std::lock_guard lock(mLock);
  if (const auto it = mIds.find(account); it != mIds.end()) {
    id = it->second;
    return Status::Ok;
  }
  if (mIds.size() >= mMaxAccounts) return Status::Full;
  // The map's last key is the highest id: with 1, 2 and 5 taken, the next is 6.
  const std::int64_t next = mPassed.empty() ? 1 : mPassed.rbegin()->first + 1;
  if (!Execute(kInsertAccount, next, &account, 0)) return Status::StorageFailed;
  mIds.emplace(account, next);
  mPassed.try_emplace(next);
  id = next;
  return Status::Ok;
}

AccountBook::Status AccountBook::RecordPass(std::int64_t accountId, std::int32_t levelId) {
  std::lock_guard lock(mLock);
  const auto it = mPassed.find(accountId);
  if (it == mPassed.end()) return Status::StorageFailed;
  std::vector<std::int32_t>& passed = it->second;
  // With 2, 5 and 9 passed, level 7 goes in before 9, while level 5 is found and returns Ok
  // without a write.
  const auto at = std::lower_bound(passed.begin(), passed.end(), levelId);
  if (at != passed.end() && *at == levelId) return Status::Ok;
  if (!Execute(kInsertPass, accountId, nullptr, levelId)) return Status::StorageFailed;
  passed.insert(at, levelId);
  return Status::Ok;
}

std::vector<std::int32_t> AccountBook::Passed(std::int64_t accountId) {
  std::lock_guard lock(mLock);
  const auto it = mPassed.find(accountId);
  return it == mPassed.end() ? std::vector<std::int32_t>{} : it->second;
}

std::size_t AccountBook::size() {
  std::lock_guard lock(mLock);
  return mIds.size();
}
