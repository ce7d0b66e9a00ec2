// JSON of values, records and collections under the option bits.

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "core/records/record_json.h"
#include "core/values/object_value.h"
#include "platform/rtl/datetime.h"
#include "tests/core/records/test_records.h"

namespace kavet {
namespace {

using testing::TPerson;
using testing::TPersonCollection;

// Checks how records and collections are written to JSON and read back, and how the option bits
// change both directions. Records are filled through their value fields, then turned into text and
// compared with exact strings, or loaded from text and inspected field by field. Later tests move
// on to collections, zlib-compressed streams and records nested in object fields. Several tests
// carry one record or collection from step to step, so the state left by one call is the starting
// point of the next and the order of calls matters.
std::unique_ptr<TBaseEntity> Entity() {
  auto entity = std::make_unique<TBaseEntity>();
  entity->Id()->SetValue(7);
  entity->Mts()->SetValue(rtl::EncodeDateTime(2024, 1, 2, 10, 30, 0, 250));
  return entity;
}

TEST(RecordJson, RecordToJsonUnderTheOptionBits) {
  auto entity = Entity();
  EXPECT_EQ(RecordToJSONObject(*entity, 0).ToJSON(),
            R"({"id":7,"mts":"2024-01-02T10:30:00.250Z"})");
  EXPECT_EQ(RecordToJSONObject(*entity, joNullFields).ToJSON(),
            R"({"id":7,"mts":"2024-01-02T10:30:00.250Z","mu":null})");
  EXPECT_EQ(entity->ToJson(), R"({"id":7,"mts":"2024-01-02T10:30:00.250Z"})");
  EXPECT_EQ(RecordToJSON(*entity, "", 0), "") << "no root name, no bare array";
  EXPECT_EQ(RecordToJSON(*entity, "", joBareArray), R"({"id":7,"mts":"2024-01-02T10:30:00.250Z"})");

  // 31 December 2040 acts as the empty date: with joEmptyDateAsNull it is written as null. Writing
  // also clears the field in the record itself, so this step comes after the checks that need the
  // old timestamp.
  entity->Mts()->SetValue(rtl::EncodeDate(2040, 12, 31));
  EXPECT_EQ(RecordToJSONObject(*entity, joEmptyDateAsNull).ToJSON(), R"({"id":7,"mts":null})");
  EXPECT_FALSE(entity->Mts()->HasValue()) << "the empty date is cleared in the record";

  TPerson person;
  person.Note->SetValue("n");
  // One string covers the escaping: Cyrillic letters become four-digit hex escapes, the quote and
  // the slash get a backslash, and control character 1 is written as a hex escape too.
  person.Name->SetValue("Иван \"/\" \x01");
  person.Active->SetValue(true);
  person.Score->SetValue(0.1);
  EXPECT_EQ(
      RecordToJSONObject(person, 0).ToJSON(),
      R"({"name":"\u0418\u0432\u0430\u043D \"\/\" \u0001","active":true,"score":0.1,"note":"n"})");
  EXPECT_EQ(RecordToJSONObject(person, joSkipNotPersisted).ToJSON(),
            R"({"name":"\u0418\u0432\u0430\u043D \"\/\" \u0001","active":true,"score":0.1})");

  TRecordBase numbers;
  // 2 to the power of 53 must come out with all its digits, not in exponent form. The operand is
  // made 64 bits wide first because shifting a 32-bit int by 53 is undefined.
  numbers.AddField("Big", std::make_unique<TInt64Value>(int64_t{1} << 53, false));
  numbers.AddField("Small", std::make_unique<TByteValue>(uint8_t{255}, false));
  EXPECT_EQ(RecordToJSONObject(numbers, 0).ToJSON(), R"({"big":9007199254740992,"small":255})");
}

TEST(RecordJson, RecordFromJsonClearsOrKeepsMissingMembers) {
  TPerson person;
  person.Id->SetValue(1);
  person.Name->SetValue("Ana");
  person.Score->SetValue(2.0);
  // Mixed spellings in one load: null clears Id, the text TRUE counts as true, 1e1 reads as 10,
  // and the unknown member extra is ignored.
  person.LoadFromJson(
      R"({"id": null, "name": "Bo", "born": "2024-03-01T00:00:00.000Z", "active": "TRUE",
                         "score": 1e1, "extra": 5})");
  EXPECT_FALSE(person.Id->HasValue());
  EXPECT_EQ(person.Name->GetValue(), "Bo");
  EXPECT_EQ(person.Born->GetValue(), rtl::EncodeDate(2024, 3, 1));
  EXPECT_TRUE(person.Active->GetValue());
  EXPECT_DOUBLE_EQ(person.Score->GetValue(), 10.0);
  EXPECT_TRUE(person.Name->ValueChanged());
  EXPECT_TRUE(person.IsNew()) << "the new and deleted flags are not touched";

  person.LoadFromJson("{}", joKeepMissing);
  EXPECT_EQ(person.Name->GetValue(), "Bo");
  // Without joKeepMissing a missing member is treated like null, so an empty object clears the
  // whole record.
  person.LoadFromJson("{}");
  for (int i = 0; i < person.FieldCount(); ++i) EXPECT_FALSE(person.Fields(i)->HasValue()) << i;

  // A value whose text is null clears the field, also as a string (query
  // fields arrive as strings).
  person.Name->SetValue("Bo");
  person.Score->SetValue(1.0);
  // joKeepMissing rules out clearing by absence, so it is the text null that empties both fields.
  person.LoadFromJson(R"({"name": "null", "score": "null"})", joKeepMissing);
  EXPECT_FALSE(person.Name->HasValue());
  EXPECT_FALSE(person.Score->HasValue());

  // An offset is brought to UTC; a duplicate member is read from its first occurrence.
  person.LoadFromJson(
      R"({"born": "2024-03-01T01:00:00+02:00", "name": "first", "name": "second"})");
  // 01:00 at +02:00 is 23:00 UTC on the previous day, and 2024 is a leap year, hence 29 February.
  // The expected value is the day with no time part.
  EXPECT_EQ(person.Born->GetValue(), rtl::EncodeDate(2024, 2, 29));
  EXPECT_EQ(person.Name->GetValue(), "first");

  // Not persisted members are read unless bit 1 says otherwise.
  person.LoadFromJson(R"({"note": "n"})");
  EXPECT_EQ(person.Note->GetValue(), "n");
  // Note keeps its n because joSkipNotPersisted makes the load pass over the new value.
  person.LoadFromJson(R"({"note": "m"})", joSkipNotPersisted | joKeepMissing);
  EXPECT_EQ(person.Note->GetValue(), "n");
}

TEST(RecordJson, RoundTripOfEveryKind) {
  TPerson person;
  person.Id->SetValue(-3);
  person.Name->SetValue("Ана \"Q\"");
  person.Born->SetValue(rtl::EncodeDate(1999, 12, 31));
  person.Active->SetValue(false);
  // One third has no exact binary or short decimal form, so the text must carry enough digits for
  // the value to compare equal after loading.
  person.Score->SetValue(1.0 / 3.0);
  const std::string text = person.ToJson(joNullFields);
  TPerson back;
  back.LoadFromJson(text);
  // CompareTo returns true when the records match; it is not a three-way result where zero means
  // equal.
  EXPECT_TRUE(back.CompareTo(person)) << text;
}

TEST(RecordJson, BadValuesAndBadTextRaiseAndKeepData) {
  // Pairs a text with the exact message expected. The message names the value class and quotes the
  // rejected text, so a change to either wording breaks these cases.
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"id": "seven"})", "TIntValue.LoadFromJson: 'seven' is not a valid integer value"},
      {R"({"id": 1.5})", "TIntValue.LoadFromJson: '1.5' is not a valid integer value"},
      {R"({"active": "maybe"})", "TBoolValue.LoadFromJson: 'maybe' is not a valid boolean value"},
      {R"({"born": "31.12.2024"})",
       "TDateTimeValue.LoadFromJson: '31.12.2024' is not a valid date and time"},
      {R"({"score": "1,5"})",
       "TFloatValue.LoadFromJson: '1,5' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    TPerson person;
    try {
      person.LoadFromJson(c.json, joKeepMissing);
      ADD_FAILURE() << c.json;
    } catch (const TValueClassException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Fields before the failing one are loaded, the rest are not reached.
  TPerson partial;
  // Score is set beforehand to show that it is left alone: Active fails first, so 9 is not loaded
  // and 4.0 is not cleared either.
  partial.Score->SetValue(4.0);
  EXPECT_THROW(partial.LoadFromJson(R"({"id": 1, "name": "Ana", "active": "x", "score": 9})"),
               TValueClassException);
  EXPECT_EQ(partial.Name->GetValue(), "Ana");
  EXPECT_DOUBLE_EQ(partial.Score->GetValue(), 4.0);

  // Text that is not JSON would empty the record: it raises and changes nothing.
  TPerson kept;
  kept.Name->SetValue("Ana");
  // The texts are no JSON at all, an object cut short, and a complete object followed by stray
  // text. These loads lack joKeepMissing, so the surviving Name shows that the whole text is
  // checked before the record is changed.
  for (const char* text : {"not json", "{\"name\": ", "{\"name\": \"Bo\"} x"}) {
    EXPECT_THROW(kept.LoadFromJson(text), ERecordClassesException) << text;
    EXPECT_EQ(kept.Name->GetValue(), "Ana");
  }
  // JSON that is no object holds no members, as blank text does.
  kept.LoadFromJson("[1]", joKeepMissing);
  EXPECT_EQ(kept.Name->GetValue(), "Ana");
  kept.LoadFromJson("  ");
  EXPECT_FALSE(kept.Name->HasValue());
}

TEST(RecordJson, CollectionsBareOrUnderTheirClassName) {
  TPersonCollection people;
  // Sets nothing but Id, so a person is written as a single member and the expected strings stay
  // short.
  auto add = [&](int id, bool deleted) {
    auto person = std::make_unique<TPerson>();
    person->Id->SetValue(id);
    if (deleted) person->MarkAsDeleted();
    people.AddRecord(std::move(person));
  };
  // An empty collection gives empty text, not an empty array under the class name.
  EXPECT_EQ(people.ToJson(), "");
  add(2, false);
  add(1, true);
  EXPECT_EQ(CollectionToJSON(people, "R", 0), R"({"R":[{"id":2}]})");
  EXPECT_EQ(CollectionToJSON(people, "R", joDeletedRecords), R"({"R":[{"id":2},{"id":1}]})");
  EXPECT_EQ(people.ToJson(joBareArray | joDeletedRecords), R"([{"id":2},{"id":1}])");

  TPersonCollection sorted(true);
  // Without joBareArray the array is wrapped under the class name, which is what the load looks
  // for when it is called without that bit.
  sorted.LoadFromJson(people.ToJson(joDeletedRecords));
  EXPECT_EQ(sorted.Count(), 2);
  EXPECT_TRUE(sorted.Sorted());
  EXPECT_EQ(static_cast<TPerson*>(sorted.Records(0))->Id->GetValue(), 1)
      << "sorted again after the load";
  // Record 0 is the person with id 1, marked deleted in the source. The flag is not part of the
  // JSON, so it is lost on the way.
  EXPECT_FALSE(sorted.Records(0)->IsDeleted());

  TPersonCollection loaded;
  loaded.LoadFromJson(R"([{"id":5},{"id":6}])", joBareArray);
  EXPECT_EQ(loaded.Count(), 2);
  // The member must be named after the collection's class.
  loaded.LoadFromJson(CollectionToJSON(people, "R", 0));
  EXPECT_EQ(loaded.Count(), 0);
  // The element 3 is no object but still produces a record, which is why the count is 2.
  loaded.LoadFromJson(R"({"TPersonCollection": [{"id": 8}, 3]})");
  EXPECT_EQ(loaded.Count(), 2);
  loaded.LoadFromJson(R"([{"id":5}])");  // an array needs the bare-array bit
  EXPECT_EQ(loaded.Count(), 0);
  // Leaves one record behind, so that the failing loads below have something to keep or replace.
  loaded.LoadFromJson(R"([{"id":5}])", joBareArray);
  EXPECT_THROW(loaded.LoadFromJson("[{"), ERecordClassesException);
  EXPECT_EQ(loaded.Count(), 1) << "bad text leaves the collection as it was";
  // The old record is dropped and the new id 5 is kept: appending would give 2, not 1.
  EXPECT_THROW(loaded.LoadFromJson(R"([{"id":5},{"id":"x"}])", joBareArray), TValueClassException);
  EXPECT_EQ(loaded.Count(), 1) << "records before the failing one stay";
  // The ids arrive as 5, 3 and then a bad one. The collection must be sorted again even when the
  // load ends in an exception, so 3 comes first.
  TPersonCollection sorted_failing(true);
  EXPECT_THROW(sorted_failing.LoadFromJson(R"([{"id":5},{"id":3},{"id":"x"}])", joBareArray),
               TValueClassException);
  EXPECT_TRUE(sorted_failing.Sorted());
  ASSERT_EQ(sorted_failing.Count(), 2);
  EXPECT_EQ(static_cast<TPerson*>(sorted_failing.Records(0))->Id->GetValue(), 3);
}

// Packs text in zlib format. compressBound gives the largest size the result can need; compress
// then stores the real length in size, and the string is cut to it so that no padding follows the
// data.
std::string Compress(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
           static_cast<uLong>(text.size()));
  out.resize(size);
  return out;
}

TEST(RecordJson, CompressedCollections) {
  TPersonCollection people;
  // The text arrives in Windows-1251: "\xC0\xED\xE0" is "Ана".
  std::istringstream stream(
      Compress("{\"TPersonCollection\":[{\"id\":1,\"name\":\"\xC0\xED\xE0\"}]}"));
  // Moves the read position off the start. The load still finds the record, so it must rewind the
  // stream rather than read from the current position.
  stream.seekg(5);
  people.LoadFromCompressedJson(stream);
  ASSERT_EQ(people.Count(), 1);
  EXPECT_EQ(static_cast<TPerson*>(people.Records(0))->Name->GetValue(), "Ана");

  std::istringstream empty("");
  // An empty stream is not an error; it empties the collection, which held one record until now.
  people.LoadFromCompressedJson(empty);
  EXPECT_EQ(people.Count(), 0);

  std::string damaged = Compress("[{\"id\":1}]");
  // Flips four bits in the middle of the packed data, so that unpacking fails and raises
  // EZLibError before any JSON is parsed.
  damaged[damaged.size() / 2] ^= 0x55;
  std::istringstream bad(damaged);
  EXPECT_THROW(people.LoadFromCompressedJson(bad, joBareArray), rtl::EZLibError);
  // Six bytes hold the two-byte zlib header and the beginning of the data, so the end of the
  // stream is never reached.
  std::istringstream truncated(Compress("[{\"id\":1}]").substr(0, 6));
  EXPECT_THROW(people.LoadFromCompressedJson(truncated, joBareArray), rtl::EZLibError);
}

// An entity holding a related entity, a collection and a plain object.
class TFormEntity : public TBaseEntity {
 public:
  explicit TFormEntity(bool dominated_category = false) {
    // The raw pointer is taken before the move, because the unique_ptr is empty once the object is
    // handed to the field. Items below follows the same order.
    auto category = std::make_unique<testing::TTaggedEntity>();
    Category = category.get();
    CategoryValue = RegisterField<TObjectValue>("Category", rfNotPersisted, std::move(category), "",
                                                dominated_category);
    auto items = std::make_unique<TEntityCollection>(
        "TTaggedEntity", std::make_shared<testing::TTestEntityFactory>());
    Items = items.get();
    ItemsValue = RegisterField<TObjectValue>("Items", rfNotPersisted, std::move(items), "", false);
  }
  std::string ClassName() const override { return "TFormEntity"; }
  testing::TTaggedEntity* Category;
  TObjectValue* CategoryValue;
  TEntityCollection* Items;
  TObjectValue* ItemsValue;
};

TEST(RecordJson, ObjectValuesNestRecordsAndCollections) {
  TFormEntity form;
  form.Id()->SetValue(1);
  form.Category->Tag->SetValue("c");
  // A field without a value is left out of the JSON, so the object fields are marked as holding
  // one by hand.
  form.CategoryValue->SetHasValue(true);
  auto item = std::make_unique<testing::TTaggedEntity>();
  item->Id()->SetValue(5);
  form.Items->AddRecord(std::move(item));
  auto gone = std::make_unique<testing::TTaggedEntity>();
  gone->Id()->SetValue(6);
  gone->MarkAsDeleted();
  form.Items->AddRecord(std::move(gone));
  form.ItemsValue->SetHasValue(true);
  EXPECT_EQ(RecordToJSONObject(form, 0).ToJSON(),
            R"({"id":1,"category":{"tag":"c"},"items":[{"id":5}]})");
  // The option bits are passed down: joDeletedRecords given for the form also brings back the
  // deleted item inside its collection.
  EXPECT_EQ(RecordToJSONObject(form, joDeletedRecords).ToJSON(),
            R"({"id":1,"category":{"tag":"c"},"items":[{"id":5},{"id":6}]})");
  EXPECT_EQ(RecordToJSONObject(form, joSkipNotPersisted).ToJSON(), R"({"id":1})");

  // With dominated_category the JSON of the category takes the place of the whole form, so the
  // form's own id does not appear.
  TFormEntity dominated(true);
  dominated.Id()->SetValue(1);
  dominated.Category->Tag->SetValue("only");
  dominated.CategoryValue->SetHasValue(true);
  EXPECT_EQ(RecordToJSONObject(dominated, 0).ToJSON(), R"({"tag":"only"})");
}

}  // namespace
}  // namespace kavet
