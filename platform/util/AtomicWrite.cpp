/*
 * Writes the bytes to a neighbouring file and renames it over the target once they are complete.
 */
#include "platform/util/AtomicWrite.h"

#include <fstream>
#include <system_error>

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string& error) {
  std::filesystem::path part = target;
  part += ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();  // the last flush can fail too (a full disk)
  std::error_code status;
  // The stream keeps its failure state, so this one test covers opening, writing and closing.
  if (!out) {
    std::filesystem::remove(part, status);
    error = "cannot write " + part.string();
    return false;
  }
  std::filesystem::rename(part, target, status);
  if (status) {
    error = "cannot move " + part.string() + " to " + target.string() + ": " + status.message();
    // Comes after the message is built, because it overwrites status.
    std::filesystem::remove(part, status);
    return false;
  }
  return true;
}
