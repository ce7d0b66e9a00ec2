/*
 * Encrypts and decrypts configuration secrets as text, and reads an older marked form. Strings in
 * the current form pass through code page 1251, the stream functions and Base64, with two salts
 * framing the value so that decryption can check its result. Both stream directions share one
 * routine that loads the whole input and transforms it in place. The older form has its own path:
 * markers choose the cipher, which then runs in 8-bit CFB. All paths obtain their cipher from
 * InitCipher, which turns the key text into a digest and keys the cipher with it.
 */
#include "core/crypto/encrypt_tools.h"

#include <nettle/nettle-meta.h>
#include <string.h>

#include <iterator>
#include <limits>
#include <span>
#include <sstream>
#include <vector>

#include "core/crypto/base64.h"
#include "core/crypto/block_cipher.h"
#include "core/crypto/digest.h"
#include "core/crypto/secret_keys.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

constexpr const char* kUnableToDecode = "Unable to decode string!";

// Holds plaintext or key bytes; wiped when it goes.
class SecretBytes {
 public:
  explicit SecretBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  // Runs on every way out of the scope, exceptions included, so the throwing code below needs no
  // cleanup of its own.
  ~SecretBytes() { explicit_bzero(bytes_.data(), bytes_.size()); }

  std::string& str() { return bytes_; }
  // A writable view of the same storage, which lets the ciphers work in place. It must not outlive
  // the object or a change of the string's length.
  std::span<uint8_t> span() { return {reinterpret_cast<uint8_t*>(bytes_.data()), bytes_.size()}; }

 private:
  std::string bytes_;
};

// Refuses text that the code page cannot hold, since a substituted character would silently change
// the key or value. The message names the operation and the kind of text, but not its content.
std::string ToAnsi(std::string_view text, const char* operation, const char* what) {
  auto bytes = rtl::TryUtf8ToCp1251(text);
  if (!bytes) {
    throw rtl::EEncodingError(rtl::Format("%s.%s: the %s holds characters outside code page 1251",
                                          TEncryptTools::ClassName, operation, what));
  }
  return std::move(*bytes);
}

// Any of the four values is accepted alike; the choice of cipher depends on the second byte alone.
bool IsLegacyMarker(uint8_t byte) {
  return byte == 0xEF || byte == 0xF0 || byte == 0xFA || byte == 0xFF;
}

// The legacy cipher coded in the second marker byte.
std::optional<TStringEncryptionMode> LegacyCipherOf(uint8_t byte) {
  switch (byte) {
    case 0xDE:
    case 0xED:
    case 0xF9:
    case 0xFD:
      return TStringEncryptionMode::semDES;
    case 0xBB:
    case 0xBF:
    case 0xF8:
    case 0xFB:
      return TStringEncryptionMode::semBlowfish;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<TBlockCipher> TEncryptTools::CreateCipher(TEncryptionMode Mode) {
  auto cipher = TBlockCipher::Create(Mode);
  // An enumeration can carry any byte cast to it, so an unknown mode arrives here as a null cipher
  // and becomes an exception; InitCipher can then use the result unchecked.
  if (!cipher) {
    throw rtl::EArgumentException(
        rtl::Format("%s.CreateCipher: invalid Mode (%d)", ClassName, static_cast<int>(Mode)));
  }
  return cipher;
}

const nettle_hash& TEncryptTools::GetHashClass(THashAlgorythm HashType) {
  const nettle_hash* digest = FindDigest(HashType);
  if (digest == nullptr) {
    throw rtl::EArgumentException(rtl::Format("%s.GetHashClass: invalid HashType (%d)", ClassName,
                                              static_cast<int>(HashType)));
  }
  return *digest;
}

std::unique_ptr<TBlockCipher> TEncryptTools::InitCipher(TEncryptionMode Mode, std::string_view Pwd,
                                                        THashAlgorythm HashType) {
  auto cipher = CreateCipher(Mode);
  // Mode and hash are checked before the key is converted, so a bad choice raises before any key
  // bytes are made.
  const nettle_hash& hash = GetHashClass(HashType);
  SecretBytes key(ToAnsi(Pwd, "InitCipher", "key"));
  std::vector<uint8_t> digest = ComputeDigest(hash, key.str());
  cipher->InitFromDigest(digest);
  // The digest supplies the cipher key, and a plain vector does not clear itself.
  explicit_bzero(digest.data(), digest.size());
  return cipher;
}

uint32_t TEncryptTools::TransformStream(TEncryptionMode Mode, std::istream& InStream,
                                        std::ostream& OutStream, std::string_view Pwd,
                                        THashAlgorythm HashType, bool Encrypt) {
  // Building the cipher first means a bad mode, hash or key raises while the input is still
  // unread.
  auto cipher = InitCipher(Mode, Pwd, HashType);
  // istreambuf_iterator reads raw characters; formatted extraction would skip white space and
  // damage binary data.
  SecretBytes data(std::string(std::istreambuf_iterator<char>(InStream), {}));
  if (InStream.bad()) throw rtl::EReadError("Stream read error");
  // The byte count is returned in 32 bits, so larger input is refused before anything is written.
  if (data.str().size() > std::numeric_limits<uint32_t>::max()) {
    throw rtl::EStreamError("Stream too large to encrypt");
  }
  if (Encrypt) {
    cipher->EncryptCBC(data.span());
  } else {
    cipher->DecryptCBC(data.span());
  }
  OutStream.write(data.str().data(), static_cast<std::streamsize>(data.str().size()));
  if (!OutStream) throw rtl::EWriteError("Stream write error");
  // Also the length of the output, as neither direction adds or removes padding.
  return static_cast<uint32_t>(data.str().size());
}

uint32_t TEncryptTools::EncryptStream(TEncryptionMode Mode, std::istream& InStream,
                                      std::ostream& OutStream, std::string_view Pwd,
                                      THashAlgorythm HashType) {
  return TransformStream(Mode, InStream, OutStream, Pwd, HashType, true);
}

uint32_t TEncryptTools::DecryptStream(TEncryptionMode Mode, std::istream& InStream,
                                      std::ostream& OutStream, std::string_view Pwd,
                                      THashAlgorythm HashType) {
  return TransformStream(Mode, InStream, OutStream, Pwd, HashType, false);
}

std::string TEncryptTools::EncryptString(TEncryptionMode Mode, std::string_view Value,
                                         std::string_view Key, std::string_view Salt1,
                                         std::string_view Salt2, THashAlgorythm HashType) {
  std::string joined;
  // Reserving the full length keeps the appends from reallocating and leaving pieces of plaintext
  // in freed memory.
  joined.reserve(Salt1.size() + Value.size() + Salt2.size());
  joined.append(Salt1).append(Value).append(Salt2);
  SecretBytes plain_text(std::move(joined));
  std::istringstream in(ToAnsi(plain_text.str(), "EncryptString", "value"));
  std::ostringstream out;
  EncryptStream(Mode, in, out, Key, HashType);
  const std::string cipher_text = out.str();
  // Salts "ab" and "cd" around "x" make five bytes, so five bytes of ciphertext and eight Base64
  // characters. An empty value still yields the encrypted salts.
  return TBase64::Encode(
      {reinterpret_cast<const uint8_t*>(cipher_text.data()), cipher_text.size()});
}

std::string TEncryptTools::DecryptString(TEncryptionMode Mode, std::string_view Value,
                                         std::string_view Key, std::string_view Salt1,
                                         std::string_view Salt2, THashAlgorythm HashType) {
  // This decoder skips line breaks and reports no errors; damaged text is left for the salt check
  // to catch.
  const std::vector<uint8_t> cipher_text = TBase64::Decode(Value);
  std::istringstream in(std::string(cipher_text.begin(), cipher_text.end()));
  std::ostringstream out;
  DecryptStream(Mode, in, out, Key, HashType);
  SecretBytes plain(out.str());
  // The salts are compared as code page 1251 bytes, because the decrypted text is still in that
  // form.
  const std::string salt1 = ToAnsi(Salt1, "DecryptString", "salt");
  const std::string salt2 = ToAnsi(Salt2, "DecryptString", "salt");
  // Too short a text cannot hold both salts, even when their ends overlap.
  const std::string& bytes = plain.str();
  // With salts "ab" and "ba" the text "aba" passes both end tests, but its three bytes are fewer
  // than four. A text of just the two salts is valid and gives an empty value.
  if (bytes.size() < salt1.size() + salt2.size() || !bytes.starts_with(salt1) ||
      !bytes.ends_with(salt2)) {
    throw rtl::EEncodingError(rtl::Format("%s.DecryptString: invalid encrypted value", ClassName));
  }
  SecretBytes value(bytes.substr(salt1.size(), bytes.size() - salt1.size() - salt2.size()));
  return rtl::Cp1251ToUtf8(value.str());
}

std::string TEncryptTools::DecodeString(std::string_view Str, bool Base64Input) {
  return DecodeString(Str, Base64Input, TSecretKeys::BuiltIn().LegacyPassPhrase);
}

std::string TEncryptTools::DecodeString(std::string_view Str, bool Base64Input,
                                        std::string_view PassPhrase) {
  std::string stored;
  if (Base64Input) {
    // Removes only the outer Base64 layer, if the caller has one; the text after the markers is
    // Base64 in either case.
    auto decoded = TBase64::DecodeGroups(Str);
    if (!decoded) throw rtl::Exception(kUnableToDecode);
    stored.assign(decoded->begin(), decoded->end());
  } else {
    // Unwrapped input is UTF-8, where a marker such as 0xEF arrives as a two-byte character; the
    // conversion restores the single byte tested below.
    stored = rtl::Utf8ToCp1251(Str);
  }
  if (stored.empty()) return {};
  // The length test must come first, as both marker positions are read next. Two valid markers
  // with nothing behind them decode to an empty value.
  if (stored.size() < 2 || !IsLegacyMarker(static_cast<uint8_t>(stored[0]))) {
    throw rtl::Exception(kUnableToDecode);
  }
  const auto legacy_cipher = LegacyCipherOf(static_cast<uint8_t>(stored[1]));
  if (!legacy_cipher) throw rtl::Exception(kUnableToDecode);
  auto cipher_text = TBase64::DecodeGroups(std::string_view(stored).substr(2));
  if (!cipher_text) throw rtl::Exception(kUnableToDecode);

  const TEncryptionMode mode = *legacy_cipher == TStringEncryptionMode::semDES
                                   ? TEncryptionMode::emDES
                                   : TEncryptionMode::emBlowfish;
  // SHA-1 gives 20 bytes: DES takes the first eight, Blowfish all of them.
  auto cipher = InitCipher(mode, PassPhrase, THashAlgorythm::haSHA1);
  SecretBytes plain(std::string(cipher_text->begin(), cipher_text->end()));
  // Decrypts in place, so the plaintext exists only in the self-wiping buffer until it is
  // converted to UTF-8.
  cipher->DecryptCFB8bit(plain.span());
  return rtl::Cp1251ToUtf8(plain.str());
}

}  // namespace kavet
