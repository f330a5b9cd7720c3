/*
 * Wraps one SQLite connection and the statements that are reused for its whole life. The
 * constructor opens the file, configures and checks it, makes sure the table exists and prepares
 * the statements; LoadAll and Write then only bind, step and reset them. Each value is stored with
 * the index of its alternative in PrefValue, which tells the reader how to decode it. Failures
 * surface as PrefsDatabaseError, whose flag separates a damaged file from other trouble.
 * Statements carry bindings and a cursor between calls, so calls on one object must not overlap.
 */
#include "platform/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// The type column says how to read the value column, which has no affinity.
enum StoredType : int { kInt = 0, kFloat = 1, kText = 2 };

bool IsCorruption(int code) {
  // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
  // 779 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call. The
  // explicit size keeps embedded zero bytes.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void BindValue(sqlite3_stmt* statement, const PrefValue& value) {
  // The variant index doubles as the stored type, so it has to agree with StoredType. Parameters 2
  // and 3 are those of the upsert statement.
  sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // SQLite stores NaN as NULL; reading NULL back as a float gives NaN again.
    sqlite3_bind_double(statement, 3, static_cast<double>(*f));
  } else {
    BindText(statement, 3, std::get<std::string>(value));
  }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Asked for after the text, since fetching the text may convert the value and change its length.
  // The bytes are copied because SQLite's pointer is only good until the statement moves on.
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Rows written by something else (an unknown type, a number beyond the range
// of the type) are ignored.
std::optional<PrefValue> ColumnValue(sqlite3_stmt* statement) {
  switch (sqlite3_column_int(statement, 1)) {
    case kInt: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
      // Reading 64 bits first exposes numbers that do not fit: 2147483648 is rejected here, while
      // a 32-bit read would have cut it down silently.
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
      return PrefValue(static_cast<int>(value));
    }
    case kFloat: {
      if (sqlite3_column_type(statement, 2) == SQLITE_NULL) {
        return PrefValue(std::numeric_limits<float>::quiet_NaN());
      }
      const double value = sqlite3_column_double(statement, 2);
      // Infinity passes, as a float can hold it. A finite 1e39 exceeds the largest float, about
      // 3.4e38, and converting it would be undefined.
      if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max())) return std::nullopt;
      return PrefValue(static_cast<float>(value));
    }
    case kText:
      return PrefValue(ColumnText(statement, 2));
    default:
      return std::nullopt;
  }
}

}  // namespace

// The numbers are already in files on disk, so reordering the alternatives of PrefValue would make
// existing rows read as the wrong type.
static_assert(std::variant_size_v<PrefValue> == 3 &&
              std::is_same_v<std::variant_alternative_t<kFloat, PrefValue>, float>);

void PrefsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PrefsDatabase::PrefsDatabase(const std::filesystem::path& file) : file_(file) {
  const int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed. The
    // text is copied first because closing frees it; without a handle only the code can be
    // described.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw PrefsDatabaseError("cannot open " + file_.string() + ": " + message, IsCorruption(code));
  }
  try {
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to two seconds for a lock held by another connection before reporting the database
    // as busy.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite opens files lazily, so one that is not a database is first noticed by statements such
    // as these. WAL mode is remembered in the file, but the synchronous setting belongs to the
    // connection and is needed on every open.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    CheckIntegrity();
    // Preparing the statements below fails unless the table exists.
    Execute(
        "CREATE TABLE IF NOT EXISTS prefs "
        "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    upsert_ = Prepare(
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    erase_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    eraseAll_ = Prepare("DELETE FROM prefs");
    selectAll_ = Prepare("SELECT key, type, value FROM prefs");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the connection has to be closed
    // here; Prefs may rename the file next.
    Release();
    throw;
  }
}

PrefsDatabase::~PrefsDatabase() { Release(); }

void PrefsDatabase::Release() {
  // Statements are finalised before the connection, because sqlite3_close_v2 keeps a connection
  // alive until its last statement is gone.
  upsert_.reset();
  erase_.reset();
  eraseAll_.reset();
  selectAll_.reset();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PrefsDatabase::Fail(const std::string& what, int code) const {
  // The text describes the connection's latest error, so call this before another SQLite call can
  // replace it.
  throw PrefsDatabaseError(what + " in " + file_.string() + ": " + sqlite3_errmsg(db_),
                           IsCorruption(code));
}

void PrefsDatabase::Execute(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(std::string("\"") + sql + "\" failed", code);
}

PrefsDatabase::Statement PrefsDatabase::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) Fail(std::string("preparing \"") + sql + "\" failed", code);
  return Statement(statement);
}

void PrefsDatabase::Step(sqlite3_stmt* statement, const char* what) {
  const int code = sqlite3_step(statement);
  // Resetting before the check leaves the statement reusable after a failure too, and no longer
  // active when Write rolls back. Clearing the bindings frees the copied texts.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (code != SQLITE_DONE) Fail(what, code);
}

// Damage in pages that a plain read skips (indexes, free lists) would fail a
// later write, long after the start-up that could still move the file aside.
void PrefsDatabase::CheckIntegrity() {
  // The check yields a single row "ok" or rows describing problems, of which the first is
  // reported. The local statement is finalised on every exit, so it is gone before Release closes
  // the connection.
  Statement check = Prepare("PRAGMA quick_check");
  const int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) Fail("checking the settings failed", code);
  const std::string verdict = ColumnText(check.get(), 0);
  if (verdict != "ok") {
    throw PrefsDatabaseError("the settings file " + file_.string() + " is damaged: " + verdict,
                             true);
  }
}

PrefMap PrefsDatabase::LoadAll() {
  PrefMap values;
  sqlite3_stmt* statement = selectAll_.get();
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    if (auto value = ColumnValue(statement)) {
      values.insert_or_assign(ColumnText(statement, 0), std::move(*value));
    }
  }
  // Ends the read the SELECT holds open, which would otherwise keep the log from being fully
  // checkpointed.
  sqlite3_reset(statement);
  if (code != SQLITE_DONE) Fail("reading the settings failed", code);
  return values;
}

void PrefsDatabase::WriteEntry(const std::string& key, const std::optional<PrefValue>& value) {
  // Both statements take the key as parameter 1. Deleting a key that has no row still succeeds.
  sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
  BindText(statement, 1, key);
  if (value) BindValue(statement, *value);
  Step(statement, "writing a setting failed");
}

void PrefsDatabase::Write(const PrefChanges& changes) {
  // Takes the write lock up front, so a competing writer shows before anything is changed. It
  // stands outside the try because a failed BEGIN leaves nothing to roll back.
  Execute("BEGIN IMMEDIATE");
  try {
    if (changes.clearAll) Step(eraseAll_.get(), "deleting all settings failed");
    for (const auto& [key, value] : changes.entries) {
      WriteEntry(key, value);
    }
    Execute("COMMIT");
  } catch (...) {
    // Called directly and not through Execute, so a failing rollback cannot replace the exception
    // being passed on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}
