// MD5 of any bytes: 32 lowercase hexadecimal digits, the same for both overloads.
#include "framework/util/Md5.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(md5) {
  const std::string digest = Md5::GetMd5(std::span<const unsigned char>(data, size));
  FUZZ_CHECK(digest.size() == 32);
  FUZZ_CHECK(digest.find_first_not_of("0123456789abcdef") == std::string::npos);
  FUZZ_CHECK(Md5::GetMd5(std::string_view(reinterpret_cast<const char*>(data), size)) == digest);
  return 0;
}
