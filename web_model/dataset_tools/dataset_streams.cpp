/*
 * Turns received bytes into datasets, byte streams and UTF-8 text. The istream overloads read the
 * whole stream into memory and then decode just as the span overloads do.
 */
#include "web_model/dataset_tools/dataset_streams.h"

#include <iterator>

#include "core/helpers/base64.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

namespace {

// The whole stream from its start.
std::string ReadAll(std::istream& stream) {
  // A stream already read to its end keeps its fail state, and seekg does nothing while that is
  // set, so the state is cleared first.
  stream.clear();
  stream.seekg(0);
  if (!stream) throw rtl::EReadError("Stream cannot be positioned at its start");
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) throw rtl::EReadError("Stream read error");
  return bytes;
}

// A view only: the string must outlive it, so callers keep the bytes in a local variable.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

void LoadDataSetFromBinaryStream(dataset::TDataSet& DataSet, std::istream& Stream) {
  std::string bytes = ReadAll(Stream);
  DataSet.LoadFromBytes(AsBytes(bytes));
}

void LoadDataSetFromBinaryStream(dataset::TDataSet& DataSet, std::span<const uint8_t> Stream) {
  DataSet.LoadFromBytes(Stream);
}

std::unique_ptr<std::stringstream> Base64ToStream(std::string_view Text) {
  std::vector<uint8_t> bytes = DecodeBase64(Text);
  return std::make_unique<std::stringstream>(std::string(bytes.begin(), bytes.end()),
                                             std::ios::in | std::ios::out | std::ios::binary);
}

std::string StreamToString(std::span<const uint8_t> Stream, bool Decompress, size_t MaxSize) {
  // Answered before inflating, because zero bytes are no complete zlib stream and would raise.
  if (Stream.empty()) return {};
  if (!Decompress) {
    return rtl::Cp1251ToUtf8(
        std::string_view(reinterpret_cast<const char*>(Stream.data()), Stream.size()));
  }
  // MaxSize limits the inflated bytes, not the result: a Cyrillic letter is one byte here and two
  // in UTF-8.
  std::vector<uint8_t> text = InflateZlib(Stream, MaxSize);
  return rtl::Cp1251ToUtf8(
      std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

std::string StreamToString(std::istream& Stream, bool Decompress, size_t MaxSize) {
  std::string bytes = ReadAll(Stream);
  return StreamToString(AsBytes(bytes), Decompress, MaxSize);
}

}  // namespace kavet
