/*
 * Copies whole contents between server streams, memory streams, datasets and byte-array variants,
 * and turns channel numbers into callback ids and back. The functions that build a memory stream
 * rewind it before returning, so the receiver can read it from the start at once. They also catch
 * failures and raise them again with the method's name in the message.
 */
#include "appserver_client/call_layer/kavet_ds_common_methods.h"

#include <exception>
#include <iterator>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "core/helpers/number_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// A std::istream read through the same interface as a server stream.
class TIStreamSource {
 public:
  explicit TIStreamSource(std::istream& stream) : stream_(stream) {}
  // A short last read sets the stream's fail state, yet gcount() still gives the bytes that
  // arrived. With 70000 bytes left the copy loop gets 61440, then 8560, and stops because that is
  // less than a whole chunk.
  std::size_t Read(void* buffer, std::size_t count) {
    stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(stream_.gcount());
  }

 private:
  std::istream& stream_;
};

}  // namespace

std::string WholeStreamContent(std::istream& Stream) {
  // tellg() gives -1 on a stream whose earlier read failed, so the flags are cleared before the
  // position is saved.
  Stream.clear();
  std::streampos previous = Stream.tellg();
  Stream.seekg(0);
  std::string content{std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
  Stream.clear();
  if (previous != std::streampos(-1)) {
    Stream.seekg(previous);
  }
  return content;
}

std::string TKavetDSCommonMethods::GenerateCallbackId(int32_t ChannelNo) {
  // The cast makes a negative number print as its plain bit pattern: 255 gives "KavetCB000000FF"
  // and -1 gives "KavetCBFFFFFFFF".
  return rtl::Format("%s%08X", kCallbackIdPrefix, static_cast<uint32_t>(ChannelNo));
}

int32_t TKavetDSCommonMethods::ExtractChannelNo(const std::string& CallbackId) {
  const std::string prefix = kCallbackIdPrefix;
  // compare() accepts an id shorter than the prefix, so an empty one also gives 0. The id of
  // channel 0 gives 0 too, so the result alone does not tell the two apart.
  if (CallbackId.compare(0, prefix.size(), prefix) != 0) {
    return 0;
  }
  // The "$" marks the digits as hexadecimal: "KavetCB0000001F" is read as "$0000001F", which is
  // 31.
  return StrToInt("$" + CallbackId.substr(prefix.size()));
}

std::unique_ptr<std::stringstream> TKavetDSCommonMethods::ReadEntireStream(
    dbx::TDBXStream* DataSnapStream) {
  auto result = std::make_unique<std::stringstream>();
  try {
    if (DataSnapStream == nullptr) {
      // Thrown inside the try, so the caller sees it as EInvalidOpException with this class named
      // in the text.
      throw rtl::EArgumentNilException("DataSnapStream not assigned");
    }
    ReadEntireStream(*DataSnapStream, *result);
  } catch (const std::exception& e) {
    throw EInvalidOpException(rtl::Format("%s in ReadEntireStream(): %s",
                                          rtl::ExceptionClassName(e), rtl::ExceptionMessage(e)));
  }
  return result;
}

std::unique_ptr<std::stringstream> TKavetDSCommonMethods::DataSetToStream(
    const dataset::TDataSet& ClientDataSet) {
  auto result = std::make_unique<std::stringstream>();
  try {
    ClientDataSet.SaveToStream(*result);
    result->seekg(0);
    result->seekp(0);
  } catch (const std::exception& e) {
    throw rtl::Exception(
        rtl::Format("Executing method DataSetToStream(): %s", rtl::ExceptionMessage(e)));
  }
  return result;
}

std::unique_ptr<std::stringstream> TKavetDSCommonMethods::OleVariantToStream(
    const dataset::Variant& OleVar) {
  auto result = std::make_unique<std::stringstream>();
  try {
    if (OleVar.VarType() != dataset::TVarType::varBytes) {
      throw rtl::EVariantError("the variant is not a byte array");
    }
    dataset::TBytes bytes = OleVar.AsBytes();
    result->write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    result->seekg(0);
    result->seekp(0);
  } catch (const std::exception& e) {
    throw rtl::Exception(
        rtl::Format("Executing method OleVariantToStream(): %s", rtl::ExceptionMessage(e)));
  }
  return result;
}

dataset::Variant TKavetDSCommonMethods::StreamToOleVariant(std::istream* InputStream,
                                                           bool IsDataSnapStream) {
  if (InputStream == nullptr) {
    // Reaches the caller under its own class, unlike the failures that the other conversions here
    // wrap.
    throw rtl::EArgumentNilException(
        rtl::Format("%s.StreamToOleVariant: stream not assigned!", ClassName));
  }
  if (IsDataSnapStream) {
    std::stringstream copy;
    TIStreamSource source(*InputStream);
    ReadEntireStream(source, copy);
    std::string bytes = copy.str();
    return dataset::Variant(dataset::TBytes(bytes.begin(), bytes.end()));
  }
  std::string content = WholeStreamContent(*InputStream);
  dataset::TBytes bytes(content.begin(), content.end());
  return dataset::Variant(std::move(bytes));
}

std::string TKavetDSCommonMethods::MemoryStreamToAnsiString(const std::stringstream& M) {
  // str() gives the whole content whatever the read position is. Of two zero bytes at the end, one
  // stays.
  std::string text = M.str();
  if (!text.empty() && text.back() == '\0') {
    text.pop_back();
  }
  return text;
}

}  // namespace kavet
