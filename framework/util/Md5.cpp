/*
 * Hashes a byte range in one call to OpenSSL and spells the digest as hexadecimal; the text
 * overload only reinterprets its characters as bytes.
 */
#include "framework/util/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

std::string Md5::GetMd5(std::span<const unsigned char> buff) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(buff.data(), buff.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available from the crypto library");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // The high half of the byte goes first, so 0x0A becomes "0a".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xF];
  }
  return hex;
}

std::string Md5::GetMd5(std::string_view buff) {
  return GetMd5(std::span(reinterpret_cast<const unsigned char*>(buff.data()), buff.size()));
}
