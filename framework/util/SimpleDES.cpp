/*
 * Turns text into Base64 of its DES-CBC form and back. Encrypt converts the text to UTF-16LE, runs
 * it through RunDes and encodes the result; Decrypt takes the reverse steps in reverse order. Both
 * use the key text held by SimpleDES, converted anew on each call, and one cipher object that Des
 * builds on first use. A failed step hands the input back unchanged, so the return value carries
 * no separate sign of failure.
 */
#include "framework/util/SimpleDES.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <optional>

#include "framework/log/Log.h"
#include "framework/util/Base64.h"
#include "framework/util/Utf16.h"

namespace {

// Single DES lives in OpenSSL's legacy provider. It is loaded into a library
// context of our own, so the rest of the process keeps the default algorithms only.
class DesCipher {
 public:
  DesCipher() {
    context_ = OSSL_LIB_CTX_new();
    if (context_ == nullptr) return;
    legacy_ = OSSL_PROVIDER_load(context_, "legacy");
    // Loading a provider by name stops OpenSSL from adding the default one to this context by
    // itself, so both are requested.
    default_ = OSSL_PROVIDER_load(context_, "default");
    if (legacy_ != nullptr && default_ != nullptr) cipher_ = EVP_CIPHER_fetch(context_, "DES-CBC", nullptr);
    if (cipher_ == nullptr) QV::Log::Error("DES-CBC is unavailable: OpenSSL's legacy provider did not load");
  }
  ~DesCipher() {
    // Release runs from the dependent objects to their owner: the cipher comes from a provider,
    // and the providers live in the context.
    EVP_CIPHER_free(cipher_);
    if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
    OSSL_LIB_CTX_free(context_);
  }
  DesCipher(const DesCipher&) = delete;
  DesCipher& operator=(const DesCipher&) = delete;

  const EVP_CIPHER* Get() const { return cipher_; }

 private:
  OSSL_LIB_CTX* context_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* default_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
};

const EVP_CIPHER* Des() {
  // Built once, on the first call. A failed load is kept as well, so later calls get the same
  // null.
  static const DesCipher cipher;
  return cipher.Get();
}

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// DES-CBC with PKCS #7 padding; none on any failure (bad padding included).
std::optional<std::string> RunDes(std::string_view input, std::string_view keyBytes, bool encrypt) {
  const EVP_CIPHER* cipher = Des();
  // OpenSSL takes key and vector as bare pointers and reads 8 bytes from each, so the length has
  // to be checked here.
  if (cipher == nullptr || keyBytes.size() != 8) return std::nullopt;
  const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
  const auto* key = reinterpret_cast<const unsigned char*>(keyBytes.data());
  if (!context || EVP_CipherInit_ex2(context.get(), cipher, key, key, encrypt ? 1 : 0, nullptr) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 8 bytes: an 8-byte input becomes 16. The resize below cuts the text to what
  // was written.
  std::string output(input.size() + 8, '\0');
  int written = 0;
  int last = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
    return std::nullopt;
  }
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

std::optional<std::string> KeyBytes() { return Utf16::ToUtf16LE(SimpleDES::EncryptKey()); }

}  // namespace

std::string SimpleDES::Encrypt(const std::string& str) {
  const std::optional<std::string> key = KeyBytes();
  const std::optional<std::string> plain = Utf16::ToUtf16LE(str);
  if (!key || !plain) return str;
  const std::optional<std::string> cipherText = RunDes(*plain, *key, true);
  return cipherText ? Base64::Encode(*cipherText) : str;
}

std::string SimpleDES::Decrypt(const std::string& str) {
  const std::optional<std::string> key = KeyBytes();
  const std::optional<std::string> cipherText = Base64::Decode(str);
  if (!key || !cipherText || cipherText->empty() || cipherText->size() % 8 != 0) return str;
  const std::optional<std::string> plain = RunDes(*cipherText, *key, false);
  if (!plain) return str;
  return Utf16::FromUtf16LE(*plain).value_or(str);
}

bool SimpleDES::SetEncryptKey(std::string_view key) {
  const std::optional<std::string> bytes = Utf16::ToUtf16LE(key);
  if (!bytes || bytes->size() != 8) return false;
  encryptKey = key;
  return true;
}
