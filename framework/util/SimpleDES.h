#pragma once
// Texts enciphered with single DES (CBC, PKCS #7 padding) and carried as Base64.
//
// The key text is a setting: exactly 4 characters, whose UTF-16LE bytes serve
// as both key and initialisation vector. Texts enciphered earlier read back only
// with the same key text. Set it at start-up, before any use.

#include <string>
#include <string_view>

class SimpleDES {
 public:
  static constexpr std::string_view kDefaultEncryptKey = "rbzq";

  // Base64 of the enciphered UTF-16LE bytes of str; str itself on any failure.
  static std::string Encrypt(const std::string& str);
  // The text deciphered from Base64 str; str itself on any failure (not
  // Base64, a length not a multiple of 8, bad padding, not UTF-16LE).
  static std::string Decrypt(const std::string& str);

  // False, keeping the current key, unless key is exactly 4 characters.
  static bool SetEncryptKey(std::string_view key);
  static const std::string& EncryptKey() { return encryptKey; }

 private:
  static inline std::string encryptKey{kDefaultEncryptKey};
};
