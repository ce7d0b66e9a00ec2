#pragma once
// The streams the application server sends: datasets in their binary
// stream form, Base64 text, zlib-compressed text.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "core/helpers/compressed_data.h"
#include "platform/dataset/dataset.h"

namespace kavet {

// Loads the dataset from the whole stream, from its start (the position is
// set to 0 first); the stream stays with the caller. A malformed stream
// raises dataset::EDatasetStreamError.
void LoadDataSetFromBinaryStream(dataset::TDataSet& DataSet, std::istream& Stream);
void LoadDataSetFromBinaryStream(dataset::TDataSet& DataSet, std::span<const uint8_t> Stream);

// A new byte stream over the decoded bytes, positioned at its start.
// rtl::EConvertError for text that is not Base64.
std::unique_ptr<std::stringstream> Base64ToStream(std::string_view Text);

// The stream's content from its start as text: its bytes, or with
// `Decompress` its zlib-inflated bytes, decoded from Windows-1251. An empty
// stream gives the empty text. Inflating more than `MaxSize` bytes, or data
// that is no complete zlib stream, raises rtl::EZLibError.
std::string StreamToString(std::istream& Stream, bool Decompress,
                           size_t MaxSize = kMaxInflatedSize);
std::string StreamToString(std::span<const uint8_t> Stream, bool Decompress,
                           size_t MaxSize = kMaxInflatedSize);

}  // namespace kavet
