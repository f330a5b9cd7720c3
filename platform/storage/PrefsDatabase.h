#pragma once
// The SQLite file behind Prefs: one table of typed values by key. Every Write is
// one transaction, and the file is in WAL mode with full sync, so a crash or a
// kill leaves either the previous or the new state, never a mix.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Changes made since the last write: an entry without a value is a deletion;
// clearAll deletes every key first.
struct PrefChanges {
  bool clearAll = false;
  std::map<std::string, std::optional<PrefValue>, std::less<>> entries;

  bool Empty() const { return !clearAll && entries.empty(); }
};

class PrefsDatabaseError : public std::runtime_error {
 public:
  PrefsDatabaseError(const std::string& message, bool corrupt)
      : std::runtime_error(message), corrupt_(corrupt) {}
  // True when the file is damaged or not a database at all.
  bool Corrupt() const { return corrupt_; }

 private:
  bool corrupt_;
};

class PrefsDatabase {
 public:
  // Opens or creates the file; throws PrefsDatabaseError.
  explicit PrefsDatabase(const std::filesystem::path& file);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  PrefMap LoadAll();
  // Applies the changes in one transaction; on failure nothing is applied and
  // PrefsDatabaseError is thrown.
  void Write(const PrefChanges& changes);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  void Release();
  [[noreturn]] void Fail(const std::string& what, int code) const;
  void Execute(const char* sql);
  Statement Prepare(const char* sql);
  void CheckIntegrity();
  void Step(sqlite3_stmt* statement, const char* what);
  void WriteEntry(const std::string& key, const std::optional<PrefValue>& value);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Statement upsert_;
  Statement erase_;
  Statement eraseAll_;
  Statement selectAll_;
};
