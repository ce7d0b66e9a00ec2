/*
 * Encodes frames and parameters, decodes them again, and checks that damaged input is refused. A
 * frame is a 16-byte prefix, a JSON header and a binary tail; the decoder is fed bytes in pieces
 * of any size and polled with Next until it gives no more frames. Parameters are split between the
 * two parts: EncodeValue returns a JSON item and appends text and stream bytes to a shared tail,
 * and DecodeValue takes them back through one TTailReader. That reader moves forward through the
 * tail, so values must be decoded in the order they were encoded. Protocol faults surface as
 * EDBXProtocolError, while the value getters throw TDBXError.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/wire_frame.h"
#include "platform/dbx/wire_params.h"
#include "platform/json/json_parser.h"

namespace {

// The header is written as 26 bytes of JSON and the tail is 4 bytes, which gives a frame of 46
// bytes. The tail holds 0 and 255 so that handling it as text would show.
dbx::TFrame SampleFrame() {
  dbx::TFrame frame;
  frame.Kind = dbx::TFrameKind::Call;
  frame.Header.AddPair("call", json::Value(1)).AddPair("command", json::Value("A.B"));
  frame.Tail = {0, 1, 2, 255};
  return frame;
}

TEST(WireFrameTest, PrefixLayoutAndRoundTripInPieces) {
  dbx::TBytes bytes = dbx::EncodeFrame(SampleFrame());
  std::string header = R"({"call":1,"command":"A.B"})";
  ASSERT_EQ(bytes.size(), 16 + header.size() + 4);
  EXPECT_EQ(std::memcmp(bytes.data(), "KDBX", 4), 0);
  EXPECT_EQ(bytes[4], 1);   // version
  EXPECT_EQ(bytes[5], 10);  // Call
  // Sizes are stored low byte first. Both are below 256 here, so one byte of each is enough to
  // check.
  EXPECT_EQ(bytes[8], header.size());
  EXPECT_EQ(bytes[12], 4);

  // Two frames arriving one byte at a time.
  dbx::TBytes stream = bytes;
  // The copy comes from bytes and not from stream itself, because insert must not be given
  // iterators into the vector it is growing.
  stream.insert(stream.end(), bytes.begin(), bytes.end());
  dbx::TFrameDecoder decoder;
  int frames = 0;
  for (std::uint8_t byte : stream) {
    decoder.Feed(&byte, 1);
    // Next returns nothing until a whole frame has arrived, so 45 of the 46 feeds per frame end
    // this loop at once. It is a loop because one feed may in general complete more than one
    // frame.
    while (auto frame = decoder.Next()) {
      EXPECT_EQ(frame->Kind, dbx::TFrameKind::Call);
      EXPECT_EQ(frame->Header.ToString(), header);
      EXPECT_EQ(frame->Tail, (dbx::TBytes{0, 1, 2, 255}));
      ++frames;
    }
  }
  EXPECT_EQ(frames, 2);
  // All 92 bytes were used up, so no part of a frame is left waiting.
  EXPECT_EQ(decoder.Pending(), 0u);
}

TEST(WireFrameTest, MalformedFramesAreRefused) {
  struct TCase {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
    const char* message;
  };
  // Each case spoils one byte of a valid frame, so the message shows which check refused it. In
  // the size case, 0x7F in the high byte of the header size adds 2130706432 to 26; with the 4 tail
  // bytes this makes 2130706462, so the limit covers header plus tail without the prefix.
  const TCase cases[] = {
      {"magic", 0, 'X', "Malformed frame: bad magic (not a frame of this protocol)"},
      {"version", 4, 2, "Unsupported protocol version 2 (this end speaks 1)"},
      {"kind", 5, 99, "Malformed frame: unknown kind 99"},
      {"reserved", 7, 1, "Malformed frame: reserved bytes are not 0"},
      {"header size past the limit", 11, 0x7F,
       "Malformed frame: 2130706462 bytes exceed the limit of 67108864 bytes"},
      {"header not JSON", 16, '[', "Malformed frame: header is not a JSON object"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    dbx::TBytes bytes = dbx::EncodeFrame(SampleFrame());
    bytes[c.offset] = c.value;
    dbx::TFrameDecoder decoder;
    decoder.Feed(bytes);
    try {
      decoder.Next();
      // ADD_FAILURE records the failure and carries on, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const dbx::EDBXProtocolError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Once out of step, the decoder refuses everything after.
    EXPECT_THROW(decoder.Next(), dbx::EDBXProtocolError);
  }
}

TEST(WireFrameTest, LimitsAndHeaderContent) {
  dbx::TFrame big = SampleFrame();
  big.Tail.assign(100, 0);
  // The encoder applies the limit too: 26 header bytes and 100 tail bytes make 126, which is over
  // 64.
  EXPECT_THROW(dbx::EncodeFrame(big, 64), dbx::EDBXProtocolError);

  // A frame within a small limit decodes; the same frame over it does not,
  // before its body has even arrived.
  dbx::TBytes bytes = dbx::EncodeFrame(big);
  dbx::TFrameDecoder small(64);
  // The 16 prefix bytes already declare both sizes, so the decoder can refuse before it has to
  // buffer a body.
  small.Feed(bytes.data(), 16);
  EXPECT_THROW(small.Next(), dbx::EDBXProtocolError);

  // Header text that is a JSON array, or not UTF-8.
  for (std::string header : {std::string("[1]"), std::string("{\"a\":\"\xff\"}")}) {
    dbx::TBytes raw = dbx::EncodeFrame(SampleFrame());
    // Keeps the valid prefix and attaches another header. Setting the low size bytes is enough
    // because the sample's sizes, 26 and 4, leave the higher bytes at zero.
    raw.resize(16);
    raw[8] = static_cast<std::uint8_t>(header.size());
    raw[12] = 0;
    raw.insert(raw.end(), header.begin(), header.end());
    dbx::TFrameDecoder decoder;
    decoder.Feed(raw);
    EXPECT_THROW(decoder.Next(), dbx::EDBXProtocolError) << header;
  }
}

TEST(WireParamsTest, EveryTypeRoundTripsThroughHeaderAndTail) {
  // Element 0 is left unset, so the null value makes the round trip as well.
  std::vector<dbx::TDBXValue> values(11);
  values[1].SetInt32(-2147483647 - 1);
  // This is 2 to the power 53 plus 1, which a double cannot hold; a detour through floating point
  // would change it.
  values[2].SetInt64(9007199254740993LL);
  values[3].SetUInt16(65535);
  values[4].SetUInt8(200);
  values[5].SetBoolean(true);
  values[6].SetDouble(-0.125);
  values[7].SetDateTime(45000.5);
  values[8].SetString("текст \"quoted\"\n");
  // The length is passed explicitly because a string built from the pointer alone would end at the
  // leading zero byte.
  values[9].SetStream(std::string("\0\x01binary", 8));
  values[10].SetJSONValue(json::Parse(R"({"a":[1,null,"x"]})"));
  dbx::TBytes tail;
  json::Value items = json::Value::NewArray();
  for (auto& value : values) {
    items.Add(dbx::EncodeValue(value, tail));
  }
  // Going through text makes the numbers survive writing and parsing, not just a copy of the value
  // tree.
  json::Value reparsed = json::Parse(items.ToString());
  // One reader serves all the values, since the string and the stream lie one after the other in
  // the same tail.
  dbx::TTailReader reader(tail);
  for (std::size_t i = 0; i < values.size(); ++i) {
    dbx::TDBXValue back;
    dbx::DecodeValue(reparsed.Get(i), reader, back);
    EXPECT_EQ(back, values[i]) << i;
  }
}

TEST(WireParamsTest, BadParametersAreRefused) {
  const dbx::TBytes tail(10, 0);
  // The cases cover values just outside a type's range, a wrong JSON kind, a missing value, an
  // unknown type and an item that is not an object. Nothing is converted to fit: 1 is not a
  // boolean and "1.0" is not a double. The stream at offset 8 with length 3 would end at 11, past
  // the 10-byte tail.
  const char* cases[] = {
      R"({"type":"int32","value":2147483648})",
      R"({"type":"uint8","value":-1})",
      R"({"type":"uint16","value":1.5})",
      R"({"type":"boolean","value":1})",
      R"({"type":"string"})",
      R"({"type":"double","value":"1.0"})",
      R"({"type":"stream","offset":8,"length":3})",
      R"({"type":"stream","offset":-1,"length":1})",
      R"({"type":"stream","offset":0,"length":18446744073709551615})",
      R"({"type":"decimal","value":1})",
      R"([1])",
  };
  for (const char* text : cases) {
    dbx::TDBXValue value;
    dbx::TTailReader reader(tail);
    EXPECT_THROW(dbx::DecodeValue(json::Parse(text), reader, value), dbx::EDBXProtocolError)
        << text;
  }
}

// Builds the frame in memory without encoding it, so parameter decoding is tested apart from the
// prefix checks. The tail is filled with consecutive letters: size 4 gives "abcd", and a range at
// offset 2 with length 2 must read "cd".
dbx::TFrame FrameOf(dbx::TFrameKind kind, const char* header, std::size_t tail_size) {
  dbx::TFrame frame(kind);
  frame.Header = json::Parse(header);
  for (std::size_t i = 0; i < tail_size; ++i) {
    frame.Tail.push_back(static_cast<std::uint8_t>('a' + i));
  }
  return frame;
}

// A null stream gets its own text so that it cannot pass for an empty one.
std::string StreamText(const dbx::TDBXValue& value) {
  const dbx::TBytes* bytes = value.GetStreamBytes();
  return bytes == nullptr ? "(null)" : std::string(bytes->begin(), bytes->end());
}

// A frame must not decode to more than it carries: every written position
// travels once, and each stream takes its own bytes of the tail, in order.
TEST(WireParamsTest, ResultAndCallFramesCannotMultiplyTheirTail) {
  const char* refused[] = {
      // more items than the declared count (the same position over and over)
      R"({"call":1,"count":1,"params":[{"index":0,"type":"int32","value":1},
                                       {"index":0,"type":"int32","value":2}]})",
      R"({"call":1,"count":0,"params":[{"index":0,"type":"null"}]})",
      // the whole tail twice
      R"({"call":1,"count":2,"params":[{"index":0,"type":"stream","offset":0,"length":4},
                                       {"index":1,"type":"stream","offset":0,"length":4}]})",
      // ranges that overlap by one byte
      R"({"call":1,"count":2,"params":[{"index":0,"type":"stream","offset":0,"length":3},
                                       {"index":1,"type":"stream","offset":2,"length":2}]})",
      // ranges out of order
      R"({"call":1,"count":2,"params":[{"index":0,"type":"stream","offset":2,"length":2},
                                       {"index":1,"type":"stream","offset":0,"length":2}]})",
      R"({"call":1,"count":1025,"params":[]})",
  };
  // Each stream range fits the 4-byte tail on its own; the refusal comes from how it relates to
  // the range before it. The count of 1025 is refused with no items at all, so the declared count
  // is itself bounded.
  for (const char* header : refused) {
    EXPECT_THROW(dbx::DecodeResultParameters(FrameOf(dbx::TFrameKind::Result, header, 4)),
                 dbx::EDBXProtocolError)
        << header;
  }
  // Call items carry no index or count, but their ranges follow the same rule.
  EXPECT_THROW(dbx::DecodeCallParameters(FrameOf(dbx::TFrameKind::Call, R"({"call":1,
      "params":[{"type":"stream","offset":0,"length":4},{"type":"stream","offset":0,"length":4}]})",
                                                 4)),
               dbx::EDBXProtocolError);

  // Adjacent ranges, an empty stream at the end, positions in any order.
  dbx::TResultParameters result =
      dbx::DecodeResultParameters(FrameOf(dbx::TFrameKind::Result, R"({"call":1,"count":5,"params":[
          {"index":4,"type":"stream","offset":0,"length":2},
          {"index":0,"type":"stream","offset":2,"length":2},
          {"index":2,"type":"stream","offset":4,"length":0}]})",
                                          4));
  // Count is the declared number of positions, while Written holds the items that were sent, in
  // the order they arrived: 4, 0, 2. Positions 1 and 3 are simply absent. The empty stream may
  // start at offset 4, the very end of the tail.
  EXPECT_EQ(result.Count, 5u);
  ASSERT_EQ(result.Written.size(), 3u);
  EXPECT_EQ(result.Written[0].first, 4u);
  EXPECT_EQ(StreamText(result.Written[0].second), "ab");
  EXPECT_EQ(result.Written[1].first, 0u);
  EXPECT_EQ(StreamText(result.Written[1].second), "cd");
  EXPECT_EQ(StreamText(result.Written[2].second), "");

  dbx::TDBXParameterList call = dbx::DecodeCallParameters(FrameOf(dbx::TFrameKind::Call, R"({
      "call":1,"params":[{"type":"stream","offset":0,"length":1},{"type":"int32","value":7},
                         {"type":"stream","offset":1,"length":3}]})",
                                                                  4));
  // The int32 between the streams takes nothing from the tail, so the second stream continues at
  // offset 1.
  ASSERT_EQ(call.Count(), 3u);
  EXPECT_EQ(StreamText(call.At(0)), "a");
  EXPECT_EQ(call.At(1).GetInt32(), 7);
  EXPECT_EQ(StreamText(call.At(2)), "bcd");
}

// Text travels in the tail like a stream's bytes; text in the header, as
// older senders write it, is still read.
TEST(WireParamsTest, StringsTravelInTheTail) {
  dbx::TDBXValue text;
  text.SetString("ab\"ц");
  dbx::TDBXValue stream;
  stream.SetStream(std::string("xy", 2));
  dbx::TBytes tail;
  // Length counts UTF-8 bytes before any JSON escaping: a, b, the quote and two bytes for the
  // Cyrillic letter make 5. The stream then starts at offset 5, the size the tail had reached.
  EXPECT_EQ(dbx::EncodeValue(text, tail).ToString(), R"({"type":"string","offset":0,"length":5})");
  EXPECT_EQ(dbx::EncodeValue(stream, tail).ToString(),
            R"({"type":"stream","offset":5,"length":2})");
  EXPECT_EQ(std::string(tail.begin(), tail.end()), "ab\"\xD1\x86xy");

  dbx::TDBXParameterList call = dbx::DecodeCallParameters(FrameOf(dbx::TFrameKind::Call, R"({
      "call":1,"params":[{"type":"string","offset":0,"length":2},{"type":"string","value":"hi"},
                         {"type":"stream","offset":2,"length":1},
                         {"type":"string","offset":3,"length":0}]})",
                                                                  4));
  // Text held in the header leaves the tail position alone. The last byte, "d", is claimed by no
  // item, and the call still decodes.
  ASSERT_EQ(call.Count(), 4u);
  EXPECT_EQ(call.At(0).GetString(), "ab");
  EXPECT_EQ(call.At(1).GetString(), "hi");
  EXPECT_EQ(StreamText(call.At(2)), "c");
  EXPECT_EQ(call.At(3).GetString(), "");

  // Not UTF-8, outside the tail, overlapping a stream, or with no length.
  const dbx::TBytes bad_tail = {'o', 'k', 0xFF, 0xC0, 0x80};
  const char* refused[] = {
      R"({"type":"string","offset":2,"length":1})",
      R"({"type":"string","offset":3,"length":2})",
      R"({"type":"string","offset":4,"length":2})",
      R"({"type":"string","offset":0})",
  };
  for (const char* item : refused) {
    dbx::TDBXValue value;
    dbx::TTailReader reader(bad_tail);
    EXPECT_THROW(dbx::DecodeValue(json::Parse(item), reader, value), dbx::EDBXProtocolError)
        << item;
  }
  // Strings and streams share one position in the tail: the stream ends at 3, so a string starting
  // at 2 overlaps it.
  EXPECT_THROW(dbx::DecodeCallParameters(FrameOf(dbx::TFrameKind::Call, R"({"call":1,
      "params":[{"type":"stream","offset":0,"length":3},{"type":"string","offset":2,"length":2}]})",
                                                 4)),
               dbx::EDBXProtocolError);
}

TEST(DBXValueTest, GettersConvertWhatFitsAndRefuseTheRest) {
  dbx::TDBXValue value;
  // A value that was never set is null, and reading it gives zero, empty text or a null pointer
  // instead of an exception.
  EXPECT_EQ(value.GetInt32(), 0);
  EXPECT_EQ(value.GetString(), "");
  EXPECT_EQ(value.GetStream(), nullptr);
  EXPECT_EQ(value.GetJSONValue(), nullptr);
  value.SetUInt8(7);
  EXPECT_EQ(value.GetInt64(), 7);
  EXPECT_DOUBLE_EQ(value.GetDouble(), 7.0);
  value.SetInt64(70000);
  // 70000 is above 65535, and the getter throws where a plain cast would give 4464.
  EXPECT_THROW(value.GetUInt16(), dbx::TDBXError);
  value.SetString("x");
  EXPECT_THROW(value.GetInt32(), dbx::TDBXError);
  EXPECT_THROW(value.GetBoolean(), dbx::TDBXError);

  dbx::TDBXParameterList list;
  // Indexing past the end grows the list: asking for position 2 creates 0 and 1 as nulls. The
  // const list below cannot grow, so position 3 throws.
  list[2].Value().SetInt32(1);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_TRUE(list.At(0).IsNull());
  const dbx::TDBXParameterList& fixed = list;
  EXPECT_THROW(fixed.Parameter(3), dbx::TDBXError);
}

}  // namespace
