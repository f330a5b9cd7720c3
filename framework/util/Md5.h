#pragma once
// MD5 digests as lowercase hexadecimal text.

#include <span>
#include <string>
#include <string_view>

class Md5 {
 public:
  // 32 lowercase hexadecimal digits.
  static std::string GetMd5(std::span<const unsigned char> buff);
  static std::string GetMd5(std::string_view buff);
};
