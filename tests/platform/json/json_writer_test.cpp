/*
 * Checks the two output forms of the JSON writer. ToJSON and its helpers write pure ASCII with
 * escapes for everything beyond it, while ToText and its helpers leave valid UTF-8 as it is. The
 * Write functions append to a string the caller owns, and the To functions return a new one. Both
 * forms must parse back to the same value.
 */
#include "platform/json/json_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_parser.h"

namespace json {
namespace {

using namespace std::string_literals;

TEST(JsonWriterTest, EscapesStringsAsEachWriterRequires) {
  // The forms differ for the slash and for characters above 0x7F. Among the invalid inputs, C0 80
  // is an overlong zero, ED A0 80 is an encoded surrogate, and F4 90 80 80 lies beyond U+10FFFF. A
  // sequence cut short, such as E2 82, gives two replacement characters, one per byte, not one for
  // the whole.
  const struct {
    std::string input;
    const char* ascii;  // the envelope's form
    std::string text;   // the log's form
  } cases[] = {
      {"plain text 123", R"("plain text 123")", R"("plain text 123")"},
      {"\"", R"("\"")", R"("\"")"},
      {"\\", R"("\\")", R"("\\")"},
      {"a/b", R"("a\/b")", R"("a/b")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")", R"("\b\t\n\f\r")"},
      {"\x01\x1F"s + '\0', R"("\u0001\u001F\u0000")", R"("\u0001\u001F\u0000")"},
      {"\x7F~", "\"\x7F~\"", "\"\x7F~\""},
      {"é", R"("\u00E9")", "\"é\""},
      {"Тест", R"("\u0422\u0435\u0441\u0442")", "\"Тест\""},
      {"€ ￿", R"("\u20AC \uFFFF")", "\"€ ￿\""},
      {"\U0001F600", R"("\uD83D\uDE00")", "\"\U0001F600\""},
      {"\U0010FFFF", R"("\uDBFF\uDFFF")", "\"\U0010FFFF\""},
      // Invalid UTF-8: each bad byte becomes U+FFFD, the rest is kept.
      {"a\xFF"
       "b",
       R"("a\uFFFDb")", "\"a\uFFFDb\""},
      {"\xD0", R"("\uFFFD")", "\"\uFFFD\""},
      {"\xD0Z", R"("\uFFFDZ")", "\"\uFFFDZ\""},
      {"\xC0\x80", R"("\uFFFD\uFFFD")", "\"\uFFFD\uFFFD\""},
      {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")", "\"\uFFFD\uFFFD\uFFFD\""},
      {"\xF4\x90\x80\x80", R"("\uFFFD\uFFFD\uFFFD\uFFFD")", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},
      {"\xE2\x82", R"("\uFFFD\uFFFD")", "\"\uFFFD\uFFFD\""},
  };
  for (const auto& c : cases) {
    std::string ascii;
    WriteJSONString(c.input, ascii);
    EXPECT_EQ(ascii, c.ascii) << c.input;
    std::string text;
    WriteTextString(c.input, text);
    EXPECT_EQ(text, c.text) << c.input;
    // Member names are escaped like values.
    Value object = Value::NewObject();
    // One string serves as both name and value, so a difference between the two escaping paths
    // would show.
    object.AddPair(c.input, c.input);
    EXPECT_EQ(ToJSON(object), "{"s + c.ascii + ":" + c.ascii + "}");
    EXPECT_EQ(ToText(object), "{" + c.text + ":" + c.text + "}");
  }
}

TEST(JsonWriterTest, WritesCompactTextThatReadsBackEqual) {
  Value inner = Value::NewObject();
  inner.AddPair("name", "Иван / \"Ivan\"\n").AddPair("ok", true).AddPair("none", nullptr);
  Value list = Value::NewArray();
  // The empty array and object check that no separator is written inside them, and moving inner
  // avoids copying its tree.
  list.Add(1).Add(2.5).Add(Value::NewArray()).Add(Value::NewObject()).Add(std::move(inner));
  Value root = Value::NewObject();
  root.AddPair("list", std::move(list)).AddPair("\U0001F600", false);

  EXPECT_EQ(ToJSON(root),
            R"({"list":[1,2.5,[],{},{"name":"\u0418\u0432\u0430\u043D \/ \"Ivan\"\n",)"
            R"("ok":true,"none":null}],"\uD83D\uDE00":false})");
  EXPECT_EQ(ToText(root),
            "{\"list\":[1,2.5,[],{},{\"name\":\"Иван / \\\"Ivan\\\"\\n\","
            "\"ok\":true,\"none\":null}],\"\U0001F600\":false}");
  EXPECT_EQ(Parse(ToJSON(root)), root);
  EXPECT_EQ(Parse(ToText(root)), root);
  // The member functions must give the same text as the free ones.
  EXPECT_EQ(root.ToJSON(), ToJSON(root));
  EXPECT_EQ(root.ToString(), ToText(root));
}

// Long strings are escaped in pieces; a character split across the end of a
// piece (every offset of a four-byte sequence, an invalid byte) comes out whole.
TEST(JsonWriterTest, LongStringsComeOutWholeAcrossPieces) {
  // The repeated unit below is 8 bytes long, so leads of 0 to 7 place every byte of it at any
  // given piece boundary in one of the passes. The 700 repeats make 5600 bytes of input.
  for (size_t lead = 0; lead < 8; ++lead) {
    SCOPED_TRACE(lead);
    std::string input(lead, 'a');
    std::string ascii = "\"" + std::string(lead, 'a');
    std::string text = ascii;
    for (int i = 0; i < 700; ++i) {
      input += "\xF0\x9F\x98\x80\xD0\x96/\xFF";  // U+1F600, Zhe, slash, invalid byte
      ascii += R"(\uD83D\uDE00\u0416\/\uFFFD)";
      text += "\xF0\x9F\x98\x80\xD0\x96/\xEF\xBF\xBD";
    }
    ascii += '"';
    text += '"';
    std::string out;
    WriteJSONString(input, out);
    EXPECT_EQ(out, ascii);
    // The writers append, so the first result has to be removed before the second form is written.
    out.clear();
    WriteTextString(input, out);
    EXPECT_EQ(out, text);
  }
}

TEST(JsonWriterTest, AppendsToWhatIsAlreadyThere) {
  // Long enough to make the buffer grow several times.
  const std::string long_text(100'000, 'x');
  std::string out = "prefix:";
  WriteJSON(Value(long_text), out);
  EXPECT_EQ(out, "prefix:\"" + long_text + "\"");
  out = "[";
  WriteText(Value(1), out);
  WriteTextString("a", out);
  // Nothing is put between two appended values; commas and brackets are up to the caller.
  EXPECT_EQ(out, "[1\"a\"");
}

}  // namespace
}  // namespace json
