#pragma once
// Helpers shared by the connection and the typed clients: callback ids and
// the copies between server streams, memory streams, datasets and byte
// arrays. Streams held by the caller are std::stringstream ("memory
// streams") positioned at 0.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/dataset/variant.h"
#include "platform/dbx/dbx_value.h"

namespace kavet {

struct TKavetDSCommonMethods {
  static constexpr const char* ClassName = "TKavetDSCommonMethods";
  static constexpr const char* kCallbackIdPrefix = "KavetCB";
  // Streams are copied in chunks of this size.
  static constexpr std::size_t kCopyBufferSize = 61440;

  // "KavetCB" and the channel number as eight upper-case hexadecimal digits.
  static std::string GenerateCallbackId(int32_t ChannelNo);
  // The hexadecimal number after the prefix (rtl::EConvertError when it is
  // not one); 0 for an id without the prefix.
  static int32_t ExtractChannelNo(const std::string& CallbackId);

  // Copies everything the source still holds to the target in chunks of
  // kCopyBufferSize, until a read returns less than a whole chunk, then sets
  // the target's position to 0. The source is anything with
  // `std::size_t Read(void* buffer, std::size_t count)`.
  template <class TSource>
  static void ReadEntireStream(TSource& DataSnapStream, std::iostream& ToStream);
  // The same into a new memory stream that the caller owns. A failure
  // (a missing source among them) raises EInvalidOpException
  // "<class> in ReadEntireStream(): <message>".
  static std::unique_ptr<std::stringstream> ReadEntireStream(dbx::TDBXStream* DataSnapStream);

  // The dataset in its binary stream form; a failure raises rtl::Exception
  // "Executing method DataSetToStream(): %s".
  static std::unique_ptr<std::stringstream> DataSetToStream(const dataset::TDataSet& ClientDataSet);
  // The bytes of a byte-array variant; a failure (another kind of variant)
  // raises rtl::Exception "Executing method OleVariantToStream(): %s".
  static std::unique_ptr<std::stringstream> OleVariantToStream(const dataset::Variant& OleVar);
  // The whole stream as a byte-array variant. With IsDataSnapStream the
  // stream is read from its position through a copy; otherwise from position
  // 0, and its position is restored. A missing stream raises
  // rtl::EArgumentNilException "TKavetDSCommonMethods.StreamToOleVariant:
  // stream not assigned!".
  static dataset::Variant StreamToOleVariant(std::istream* InputStream, bool IsDataSnapStream);
  // The content as 8-bit text (its bytes), without one trailing zero byte.
  static std::string MemoryStreamToAnsiString(const std::stringstream& M);
};

// The whole content of a stream from its start; its position is restored.
std::string WholeStreamContent(std::istream& Stream);

template <class TSource>
void TKavetDSCommonMethods::ReadEntireStream(TSource& DataSnapStream, std::iostream& ToStream) {
  std::vector<char> buffer(kCopyBufferSize);
  std::size_t read = 0;
  do {
    read = DataSnapStream.Read(buffer.data(), buffer.size());
    if (read > 0) {
      ToStream.write(buffer.data(), static_cast<std::streamsize>(read));
    }
  } while (read == kCopyBufferSize);
  ToStream.seekg(0);
  ToStream.seekp(0);
}

}  // namespace kavet
