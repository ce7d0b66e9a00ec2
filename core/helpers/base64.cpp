/*
 * Wraps nettle's Base64 routines for strings and byte vectors, sizing the output first and letting
 * the library fill it.
 */
#include "core/helpers/base64.h"

#include <nettle/base64.h>

#include "platform/rtl/exceptions.h"

namespace kavet {

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

std::vector<uint8_t> DecodeBase64(std::string_view text) {
  // This size is an upper bound; padding and white space make the real length smaller, hence the
  // final resize.
  std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t length = bytes.size();
  // The final step refuses text that stops inside a group, such as "QUI" without its "=".
  if (!base64_decode_update(&ctx, &length, bytes.data(), text.size(), text.data()) ||
      !base64_decode_final(&ctx)) {
    throw rtl::EConvertError("Invalid Base64 text");
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace kavet
