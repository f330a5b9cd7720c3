/*
 * Turns a unit's number into its name, computing the two-letter ones instead of storing them.
 */
#include "framework/util/CoinType.h"

std::string ToString(CoinType type) {
  static constexpr const char* kFirstNames[] = {"_", "K", "M", "B", "T"};
  const int value = static_cast<int>(type);
  if (value >= 0 && value < 5) return kFirstNames[value];
  if (value == static_cast<int>(CoinType::_ERROR_)) return "_ERROR_";
  if (value < 5 || value > static_cast<int>(CoinType::ZZ)) return std::to_string(value);
  // For 31 this is 26: 26 / 26 is 1 and 26 % 26 is 0, giving "BA".
  const int letters = value - 5;
  return {static_cast<char>('A' + letters / 26), static_cast<char>('A' + letters % 26)};
}
