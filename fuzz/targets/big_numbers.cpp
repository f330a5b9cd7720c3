// Big numbers: BigFloat texts and Coin arithmetic on any mantissa and exponent.
#include <bit>

#include "framework/util/BigFloat.h"
#include "framework/util/Coin.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Fills the fields directly instead of through the two-argument constructor used below, so number
// can be any bit pattern, NaN and infinities included, and flag any 32-bit value.
Coin TakeCoin(FuzzInput& input) {
  Coin coin;
  coin.number = std::bit_cast<double>(input.TakeInteger<std::uint64_t>());
  coin.flag = input.TakeInteger<std::int32_t>();
  return coin;
}

}  // namespace

FUZZ_TARGET(big_numbers) {
  FuzzInput input(data, size);
  Coin a = TakeCoin(input);
  Coin b = TakeCoin(input);
  (void)(a + b), (void)(a - b), (void)(a * b), (void)(a / b);
  (void)(a == b), (void)(a < b), (void)(a >= b);
  (void)static_cast<double>(a);
  (void)a.ToString();
  Coin normal(a.number, a.flag);
  normal.Format();
  (void)normal.ToString();

  const std::string first = input.TakeText();
  const std::string second = input.RestText();
  try {
    BigFloat x = BigFloat::Parse(first);
    const std::string text = x.ToString();
    // Compares the second text with the first, not with the input, which may spell the same number
    // differently.
    FUZZ_CHECK(BigFloat::Parse(text).ToString() == text);
    // A second text that is refused throws here and skips the sums; the input still passes.
    BigFloat y = BigFloat::Parse(second);
    (void)(x + y);
    (void)BigFloat::Addition(x, y).ToString();
  } catch (const BigFloatFormatError&) {
  }
  return 0;
}
