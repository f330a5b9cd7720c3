// Stored DES texts: any text deciphers or comes back as it was; what is
// enciphered deciphers to itself.
#include "framework/util/SimpleDES.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(des) {
  QuietConsole();
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)SimpleDES::Decrypt(text);
  const std::string sealed = SimpleDES::Encrypt(text);
  if (sealed != text) FUZZ_CHECK(SimpleDES::Decrypt(sealed) == text);
  return 0;
}
