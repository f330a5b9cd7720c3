// TEA over any bytes: deciphering undoes enciphering.
#include <vector>

#include "framework/util/Tea.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(tea) {
  std::vector<std::uint8_t> bytes(data, data + size);
  // Deciphers the raw input too, which need not be anything encrypt could produce.
  QV::Tea::decrypt(bytes);
  std::vector<std::uint8_t> sealed(data, data + size);
  QV::Tea::encrypt(sealed);
  QV::Tea::decrypt(sealed);
  // The four-iterator form also compares lengths, so leftover padding fails.
  FUZZ_CHECK(std::equal(sealed.begin(), sealed.end(), data, data + size));
  return 0;
}
