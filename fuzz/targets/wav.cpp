// WAV files: the decoder gives a sound with whole frames or a reason.
#include <variant>

#include "fuzz/FuzzTarget.h"
#include "platform/audio/WavDecoder.h"

FUZZ_TARGET(wav) {
  const auto result = WavDecoder::Decode({data, size});
  if (const auto* sound = std::get_if<WavSound>(&result)) {
    FUZZ_CHECK(sound->channels > 0 && sound->frequency > 0);
    FUZZ_CHECK(sound->samples.size() % std::size_t(sound->channels) == 0);
  }
  return 0;
}
