// Dataset rows to JSON and back through field mappings.

#include <gtest/gtest.h>

#include "platform/json/json_writer.h"
#include "web_model/dataset_tools/json_dataset_tools.h"

namespace kavet {
namespace {

using dataset::TFieldType;
using dataset::Variant;
using Mappings = std::vector<TDatasetToJsonMapper>;

// Every type with a JSON form, one column each, named after the type.
const TFieldType kJsonTypes[] = {
    dataset::ftString,    dataset::ftWideString, dataset::ftSmallint, dataset::ftInteger,
    dataset::ftAutoInc,   dataset::ftShortint,   dataset::ftByte,     dataset::ftWord,
    dataset::ftLongWord,  dataset::ftLargeint,   dataset::ftFloat,    dataset::ftSingle,
    dataset::ftBoolean,   dataset::ftDate,       dataset::ftTime,     dataset::ftDateTime,
    dataset::ftTimeStamp, dataset::ftBytes,      dataset::ftBlob,     dataset::ftMemo,
    dataset::ftGraphic,   dataset::ftGuid,
};

// Drops the two-character ft prefix, so ftString names the column String. FillTypes and the tests
// look columns up by these shortened names.
std::string ColumnName(TFieldType type) {
  return std::string(dataset::FieldTypeName(type)).substr(2);
}

// Maps each column to a member with a j in front, such as String to jString. The mappings follow
// the order of kJsonTypes, and the expected JSON texts depend on that order.
Mappings AllMappings() {
  Mappings m;
  for (TFieldType type : kJsonTypes) m.push_back({ColumnName(type), "j" + ColumnName(type)});
  return m;
}

// Leaves the table open and empty, with one column per entry of kJsonTypes. It must run before
// FillTypes, and it also makes the empty target for the reading test.
void MakeTypes(dataset::TMemTable& ds) {
  for (TFieldType type : kJsonTypes) ds.FieldDefs().Add(ColumnName(type), type);
  ds.CreateDataSet();
}

// Adds two rows: one with a value in each column, chosen at range limits or where the text form is
// tricky, and one with nulls only. Callers go back with First() afterwards, because conversion
// starts at the current row.
void FillTypes(dataset::TMemTable& ds) {
  // One moment feeds the Date, Time and DateTime columns, so the expected JSON shows which part
  // each type writes: 2024-02-29, 13:05:07.123, or both joined with T and Z.
  const rtl::TDateTime moment = rtl::EncodeDateTime(2024, 2, 29, 13, 5, 7, 123);
  ds.Append();
  ds.FieldByName("String").SetAsString("a\"b/ц");
  ds.FieldByName("WideString").SetAsString("");
  ds.FieldByName("Smallint").SetAsInteger(-32768);
  ds.FieldByName("Integer").SetAsInteger(2147483647);
  ds.FieldByName("AutoInc").SetAsInteger(5);
  ds.FieldByName("Shortint").SetAsInteger(-1);
  ds.FieldByName("Byte").SetAsInteger(255);
  ds.FieldByName("Word").SetAsInteger(65535);
  ds.FieldByName("LongWord").SetAsLongWord(4294967295u);
  // This is one beyond 2 to the power 53 in size, which a double cannot hold. The exact digits in
  // the JSON prove that the value does not pass through floating point.
  ds.FieldByName("Largeint").SetAsLargeInt(-9007199254740993);
  ds.FieldByName("Float").SetAsFloat(2.5);
  // A Single cannot hold 0.1 exactly. Widened back to a double it is 0.10000000149011612, and that
  // is the number the JSON must show.
  ds.FieldByName("Single").SetAsFloat(0.1);
  ds.FieldByName("Boolean").SetAsBoolean(true);
  ds.FieldByName("Date").SetAsDateTime(moment);
  ds.FieldByName("Time").SetAsDateTime(moment);
  ds.FieldByName("DateTime").SetAsDateTime(moment);
  ds.FieldByName("TimeStamp").SetAsDateTime(rtl::EncodeDate(1999, 12, 31));
  // These two bytes encode to +/8=, which uses both special characters of the standard Base64
  // alphabet. The slash also shows the difference between the two output forms, as only the
  // envelope text escapes it.
  ds.FieldByName("Bytes").SetAsBytes(dataset::TBytes{0xFB, 0xFF});
  ds.FieldByName("Blob").SetAsBytes(dataset::TBytes{'K', 'a', 'v', 'e'});
  // A memo is written as Base64 just like a blob, so Hi becomes SGk= and not plain text.
  ds.FieldByName("Memo").SetAsString("Hi");
  // An empty value is not a null: it must come out as an empty string, while the second row gives
  // null for the same column.
  ds.FieldByName("Graphic").SetAsBytes(dataset::TBytes{});
  // Entered in lower case but expected in upper case, braces included, in both output forms.
  ds.FieldByName("Guid").SetAsString("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
  ds.Post();
  ds.AppendRecord({});  // all null
}

TEST(JsonDatasetToolsTest, EveryMappedTypeAndNull) {
  dataset::TMemTable ds;
  MakeTypes(ds);
  FillTypes(ds);
  ds.First();
  auto array = TJsonDatasetTools::DatasetToJson(AllMappings(), &ds);
  ASSERT_TRUE(array);
  // Conversion moves the dataset's own cursor and leaves it past the last row. A caller that wants
  // the rows again has to call First().
  EXPECT_TRUE(ds.Eof());
  ASSERT_EQ(array->Count(), 2u);
  EXPECT_EQ(array->Get(0).ToString(),
            "{\"jString\":\"a\\\"b/ц\",\"jWideString\":\"\",\"jSmallint\":-32768,"
            "\"jInteger\":2147483647,\"jAutoInc\":5,\"jShortint\":-1,\"jByte\":255,"
            "\"jWord\":65535,\"jLongWord\":4294967295,\"jLargeint\":-9007199254740993,"
            "\"jFloat\":2.5,\"jSingle\":0.10000000149011612,\"jBoolean\":true,"
            "\"jDate\":\"2024-02-29\",\"jTime\":\"13:05:07.123\","
            "\"jDateTime\":\"2024-02-29T13:05:07.123Z\","
            "\"jTimeStamp\":\"1999-12-31T00:00:00.000Z\",\"jBytes\":\"+/8=\","
            "\"jBlob\":\"S2F2ZQ==\",\"jMemo\":\"SGk=\",\"jGraphic\":\"\","
            "\"jGuid\":\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\"}");
  // Null fields stay in the object as members with a null value. Checking the count below as well
  // makes sure that none were dropped, since this loop alone would pass on an empty object.
  for (const auto& member : array->Get(1).GetMembers()) {
    EXPECT_TRUE(member.value.IsNull()) << member.name;
  }
  EXPECT_EQ(array->Get(1).Count(), std::size(kJsonTypes));
}

// The text form is what goes out in the envelope: "/" and everything past
// ASCII escaped.
TEST(JsonDatasetToolsTest, TextFormWritesEveryMappedTypeAndNullInTheEnvelopeForm) {
  dataset::TMemTable ds;
  MakeTypes(ds);
  FillTypes(ds);
  ds.First();
  const auto text = TJsonDatasetTools::DatasetToJsonText(AllMappings(), &ds);
  ASSERT_TRUE(text);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(*text,
            "[{\"jString\":\"a\\\"b\\/\\u0446\",\"jWideString\":\"\",\"jSmallint\":-32768,"
            "\"jInteger\":2147483647,\"jAutoInc\":5,\"jShortint\":-1,\"jByte\":255,"
            "\"jWord\":65535,\"jLongWord\":4294967295,\"jLargeint\":-9007199254740993,"
            "\"jFloat\":2.5,\"jSingle\":0.10000000149011612,\"jBoolean\":true,"
            "\"jDate\":\"2024-02-29\",\"jTime\":\"13:05:07.123\","
            "\"jDateTime\":\"2024-02-29T13:05:07.123Z\","
            "\"jTimeStamp\":\"1999-12-31T00:00:00.000Z\",\"jBytes\":\"+\\/8=\","
            "\"jBlob\":\"S2F2ZQ==\",\"jMemo\":\"SGk=\",\"jGraphic\":\"\","
            "\"jGuid\":\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\"},"
            "{\"jString\":null,\"jWideString\":null,\"jSmallint\":null,\"jInteger\":null,"
            "\"jAutoInc\":null,\"jShortint\":null,\"jByte\":null,\"jWord\":null,"
            "\"jLongWord\":null,\"jLargeint\":null,\"jFloat\":null,\"jSingle\":null,"
            "\"jBoolean\":null,\"jDate\":null,\"jTime\":null,\"jDateTime\":null,"
            "\"jTimeStamp\":null,\"jBytes\":null,\"jBlob\":null,\"jMemo\":null,"
            "\"jGraphic\":null,\"jGuid\":null}]");
}

TEST(JsonDatasetToolsTest, TextFormStartsAtTheCurrentRowAndHandlesClosedAndEmptyDatasets) {
  dataset::TMemTable ds;
  ds.FieldDefs().Add("Idx", dataset::ftInteger);
  // A closed dataset gives a result without a value, which differs from the empty array given for
  // an open dataset without rows.
  EXPECT_FALSE(TJsonDatasetTools::DatasetToJsonText({{"Idx", "id"}}, &ds));  // closed
  ds.CreateDataSet();
  // The unknown field name Nope raises nothing here, because there is no row to look it up in.
  // With a row present a wrong name is an error, as ArgumentFieldAndTypeErrors shows.
  EXPECT_EQ(TJsonDatasetTools::DatasetToJsonText({{"Nope", "id"}}, &ds), "[]");
  for (int i = 1; i <= 4; ++i) ds.AppendRecord({i});
  ds.First();
  ds.Next();
  EXPECT_EQ(TJsonDatasetTools::DatasetToJsonText({{"Idx", "id"}, {"IDX", "n/\xD0\xB0"}}, &ds),
            "[{\"id\":2,\"n\\/\\u0430\":2},{\"id\":3,\"n\\/\\u0430\":3},"
            "{\"id\":4,\"n\\/\\u0430\":4}]");
  EXPECT_TRUE(ds.Eof());
}

TEST(JsonDatasetToolsTest, StartsAtTheCurrentRowAndHandlesClosedAndEmptyDatasets) {
  dataset::TMemTable ds;
  ds.FieldDefs().Add("Idx", dataset::ftInteger);
  EXPECT_FALSE(TJsonDatasetTools::DatasetToJson({{"Idx", "id"}}, &ds));  // closed: no array
  ds.CreateDataSet();
  // No rows means an array that exists but is empty, even with a field name the dataset does not
  // have.
  auto empty = TJsonDatasetTools::DatasetToJson({{"Nope", "id"}}, &ds);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->ToJSON(), "[]");
  for (int i = 1; i <= 5; ++i) ds.AppendRecord({i});
  ds.First();
  ds.Next();
  ds.Next();
  // Two Next() calls put the cursor on row 3, so the rows with 3, 4 and 5 are written and the
  // first two are skipped.
  auto rest = TJsonDatasetTools::DatasetToJson({{"Idx", "id"}, {"IDX", "again"}}, &ds);
  EXPECT_EQ(rest->ToJSON(),
            "[{\"id\":3,\"again\":3},{\"id\":4,\"again\":4},{\"id\":5,\"again\":5}]");
  EXPECT_TRUE(ds.Eof());
  // The previous call left the cursor at the end, so a second call without First() finds nothing
  // more to write.
  EXPECT_EQ(TJsonDatasetTools::DatasetToJson({{"Idx", "id"}}, &ds)->ToJSON(), "[]");
}

TEST(JsonDatasetToolsTest, ArgumentFieldAndTypeErrors) {
  dataset::TMemTable ds;
  ds.FieldDefs().Add("Idx", dataset::ftInteger);
  ds.FieldDefs().Add("Money", dataset::ftCurrency);
  ds.CreateDataSet();
  ds.AppendRecord({1, Variant()});  // a null field of any type is JSON null
  ds.First();
  EXPECT_EQ(TJsonDatasetTools::DatasetToJson({{"Money", "m"}}, &ds)->ToJSON(), "[{\"m\":null}]");
  // ftCurrency has no JSON form, but the null above was written without complaint. This second row
  // holds a real value, which makes the type matter.
  ds.AppendRecord({2, 1.5});

  // Each case is run through both DatasetToJson and DatasetToJsonText, and both must fail with the
  // same message, including the DatasetToJson() prefix.
  struct Case {
    Mappings mappings;
    dataset::TDataSet* ds;
    const char* message;
  } cases[] = {
      {{}, &ds, "DatasetToJson(): invalid FieldMappings!"},
      {{{"Idx", "id"}}, nullptr, "DatasetToJson(): DataSet not assigned!"},
      {{{"Idx", "id"}, {"Missing", "m"}},
       &ds,
       "RecordToJsonObject(): invalid field name \"Missing\""},
      {{{"Money", "m"}}, &ds, "FieldToJsonValue(): unsupported field type ftCurrency"},
  };
  for (const auto& c : cases) {
    // Moves to the second row, where Money has a value. On the first row it is null and the
    // unsupported type would go unnoticed. The move is repeated before the text form because the
    // first attempt may have shifted the cursor.
    ds.First();
    ds.Next();
    try {
      TJsonDatasetTools::DatasetToJson(c.mappings, c.ds);
      ADD_FAILURE() << c.message;
    } catch (const EJsonDatasetException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    ds.First();
    ds.Next();
    try {
      TJsonDatasetTools::DatasetToJsonText(c.mappings, c.ds);
      ADD_FAILURE() << "text form: " << c.message;
    } catch (const EJsonDatasetException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }

  // These types are refused in both directions, each direction with its own prefix in the message.
  // A new table per type keeps a failed row from affecting the next round.
  for (TFieldType type : {dataset::ftBCD, dataset::ftFMTBcd, dataset::ftWideMemo,
                          dataset::ftExtended, dataset::ftVarBytes, dataset::ftFixedChar}) {
    dataset::TMemTable one;
    one.FieldDefs().Add("F", type);
    one.CreateDataSet();
    one.Append();
    // The field needs a value, since a null is written as JSON null whatever the type.
    one.FieldByName("F").SetAsString("1");
    one.Post();
    std::string name(dataset::FieldTypeName(type));
    try {
      TJsonDatasetTools::DatasetToJson({{"F", "f"}}, &one);
      ADD_FAILURE() << name;
    } catch (const EJsonDatasetException& e) {
      EXPECT_EQ(e.Message(), "FieldToJsonValue(): unsupported field type " + name);
    }
    json::Value rows = json::Value::NewArray();
    rows.Add(json::Value::NewObject().AddPair("f", "1"));
    try {
      TJsonDatasetTools::JsonToDataset(&rows, &one, {{"F", "f"}});
      ADD_FAILURE() << name;
    } catch (const EJsonDatasetException& e) {
      EXPECT_EQ(e.Message(), "JsonValueToField(): unsupported field type " + name);
    }
  }
}

TEST(JsonDatasetToolsTest, ConversionEventReplacesOrDropsMembers) {
  dataset::TMemTable ds;
  ds.FieldDefs().Add("DATA", dataset::ftBlob);
  ds.FieldDefs().Add("CU", dataset::ftString);
  ds.FieldDefs().Add("ID", dataset::ftInteger);
  ds.CreateDataSet();
  ds.AppendRecord({Variant("{\"a\":1}"), "x", 4});
  ds.First();
  // The event has three outcomes. True with a value replaces the member, true without a value
  // drops it, and false leaves the field to the normal conversion. Here DATA, CU and ID take these
  // three paths in turn.
  const TFieldToJsonEvent convert = [](dataset::TField& field, std::optional<json::Value>& value) {
    if (field.FieldName() == "DATA") {
      value = json::Value::NewObject().AddPair("raw", field.AsString());
      return true;
    }
    return field.FieldName() == "CU";  // true without a value: no member
  };
  auto array = TJsonDatasetTools::DatasetToJson({{"ID", "id"}, {"DATA", "data"}, {"CU", "cu"}}, &ds,
                                                convert);
  // DATA is a blob, yet it appears as a nested object and not as Base64, because the event's value
  // is used as it is. CU is missing altogether, and ID is converted as usual.
  EXPECT_EQ(array->ToString(), "[{\"id\":4,\"data\":{\"raw\":\"{\\\"a\\\":1}\"}}]");
  // The first conversion ended past the last row, so the cursor has to go back before the text
  // form can write the same row.
  ds.First();
  EXPECT_EQ(TJsonDatasetTools::DatasetToJsonText({{"ID", "id"}, {"DATA", "data"}, {"CU", "cu"}},
                                                 &ds, convert),
            "[{\"id\":4,\"data\":{\"raw\":\"{\\\"a\\\":1}\"}}]");
}

TEST(JsonDatasetToolsTest, JsonToDatasetReadsBackWhatWasWritten) {
  dataset::TMemTable source;
  MakeTypes(source);
  FillTypes(source);
  source.First();
  auto array = TJsonDatasetTools::DatasetToJson(AllMappings(), &source);
  // Word fields are written but cannot be read back.
  Mappings mappings = AllMappings();
  // Removing the mapping leaves the Word column of the copy unset. The comparison below runs over
  // the same reduced list, so it does not look at that column.
  std::erase_if(mappings, [](const TDatasetToJsonMapper& m) { return m.DbFieldName == "Word"; });

  dataset::TMemTable copy;
  MakeTypes(copy);
  // The result is the number of rows added. Both rows count, the one with only nulls too, and the
  // last one is posted, so the dataset is back in browse state.
  EXPECT_EQ(TJsonDatasetTools::JsonToDataset(&*array, &copy, mappings), 2);
  EXPECT_EQ(copy.State(), dataset::dsBrowse);
  source.First();
  copy.First();
  // Both tables are advanced in the same step so that row N is compared with row N.
  for (int row = 0; row < 2; ++row, source.Next(), copy.Next()) {
    for (const auto& m : mappings) {
      const dataset::TField& want = source.FieldByName(m.DbFieldName);
      const dataset::TField& got = copy.FieldByName(m.DbFieldName);
      if (dataset::StorageOf(want.DataType()) == dataset::TFieldStorage::DateTime) {
        // Times travel with milliseconds.
        EXPECT_EQ(got.IsNull(), want.IsNull()) << m.DbFieldName;
        // Date values count days, so 0.5 divided by the milliseconds in a day is half a
        // millisecond. That allows for rounding in the text form but not for a lost millisecond.
        EXPECT_NEAR(got.AsDateTime(), want.AsDateTime(), 0.5 / rtl::kMSecsPerDay) << m.DbFieldName;
      } else {
        EXPECT_EQ(got.AsVariant(), want.AsVariant()) << m.DbFieldName << " row " << row;
      }
    }
  }
  // A null JSON pointer is accepted and adds no rows.
  EXPECT_EQ(TJsonDatasetTools::JsonToDataset(nullptr, &copy, mappings), 0);
}

TEST(JsonDatasetToolsTest, JsonToDatasetErrorsAndNullRows) {
  dataset::TMemTable ds;
  ds.FieldDefs().Add("Id", dataset::ftInteger);
  ds.FieldDefs().Add("Word", dataset::ftWord);
  ds.FieldDefs().Add("Blob", dataset::ftBlob);
  json::Value rows = json::Value::NewArray();
  rows.Add(json::Value::NewObject().AddPair("id", 1));
  const Mappings ids{{"Id", "id"}};

  // Runs one import and returns the exception's class and message as one string, so that a check
  // covers both. Catching the base class lets errors from the dataset tools, the JSON code and the
  // Base64 decoder be compared in the same way.
  auto message_of = [&](const Mappings& m, dataset::TDataSet* target, const json::Value& input) {
    try {
      TJsonDatasetTools::JsonToDataset(&input, target, m);
    } catch (const rtl::Exception& e) {
      return std::string(e.ClassName()) + ": " + e.Message();
    }
    return std::string("no error");
  };
  // The fields are defined but CreateDataSet() has not run yet, so the dataset is still closed.
  // This check has to come before the call below.
  EXPECT_EQ(message_of(ids, &ds, rows),
            "EJsonDatasetException: JsonToDataset(): DataSet is not active!");
  ds.CreateDataSet();
  EXPECT_EQ(message_of({}, &ds, rows),
            "EJsonDatasetException: JsonToDataset(): invalid FieldMappings!");
  EXPECT_EQ(message_of(ids, nullptr, rows),
            "EJsonDatasetException: JsonToDataset(): DataSet must be assigned!");
  EXPECT_EQ(message_of({{"X", "id"}}, &ds, rows),
            "EJsonDatasetException: JsonValueToRecord(): invalid field name \"X\"");
  // A failing row leaves the dataset in insert state. Cancel() discards that row so that the next
  // case starts clean, and the same step follows the other failures that happen inside a row.
  ds.Cancel();
  // A mapped member that the row object lacks is an error, unlike a member that is present with a
  // null value, which clears the field.
  EXPECT_EQ(message_of({{"Id", "other"}}, &ds, rows), "EJSONException: Value 'other' not found");
  EXPECT_EQ(ds.State(), dataset::dsInsert);  // the failed row is left being edited
  ds.Cancel();
  EXPECT_EQ(message_of({{"Word", "id"}}, &ds, rows),
            "EJsonDatasetException: JsonValueToField(): unsupported field type ftWord");
  ds.Cancel();
  json::Value bad_blob = json::Value::NewArray();
  bad_blob.Add(json::Value::NewObject().AddPair("b", "**"));
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  // Only the exception class is fixed here, not the decoder's wording.
  EXPECT_EQ(message_of({{"Blob", "b"}}, &ds, bad_blob).rfind("EConvertError: ", 0), 0u);
  ds.Cancel();
  EXPECT_EQ(message_of(ids, &ds, json::Value::NewObject()),
            "EJsonDatasetException: JsonToDataset(): a JSON object is not an array!");
  // None of the failed imports posted its row.
  EXPECT_EQ(ds.RecordCount(), 0);

  // A null element gives a row of nulls; a null member clears its field.
  json::Value nulls = json::Value::NewArray();
  nulls.Add(json::Value());
  nulls.Add(json::Value::NewObject().AddPair("id", json::Value()));
  EXPECT_EQ(TJsonDatasetTools::JsonToDataset(&nulls, &ds, ids), 2);
  for (ds.First(); !ds.Eof(); ds.Next()) EXPECT_TRUE(ds.FieldByName("Id").IsNull());

  // The event stores values itself.
  int calls = 0;
  // By returning true the event takes over the storing. One row with one mapping gives one call,
  // and the length of the two-letter name times ten gives 20 instead of the 1 in the JSON.
  EXPECT_EQ(TJsonDatasetTools::JsonToDataset(
                &rows, &ds, ids,
                [&calls](const json::Value&, const std::string& name, dataset::TField& field) {
                  ++calls;
                  field.SetAsInteger(static_cast<int>(name.size()) * 10);
                  return true;
                }),
            1);
  EXPECT_EQ(calls, 1);
  // The imported row is still the current one, so it can be read without moving the cursor.
  EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 20);
}

// A time field accepts hours and minutes alone, a time with milliseconds, or a full date and time.
// A fraction must have three digits, the hour must be in range, and nothing may follow the time.
TEST(JsonDatasetToolsTest, TimeAndDateTextsAreReadStrictly) {
  dataset::TMemTable ds;
  ds.FieldDefs().Add("T", dataset::ftTime);
  ds.CreateDataSet();
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"13:05:07.123", true}, {"13:05", true},  {"2024-01-02T03:04:05.006Z", true},
               {"13:05:07.12", false}, {"25:00", false}, {"13:05:07.123x", false},
               {"noon", false}};
  for (const auto& c : cases) {
    json::Value rows = json::Value::NewArray();
    rows.Add(json::Value::NewObject().AddPair("t", c.text));
    if (c.ok) {
      EXPECT_EQ(TJsonDatasetTools::JsonToDataset(&rows, &ds, {{"T", "t"}}), 1) << c.text;
    } else {
      EXPECT_THROW(TJsonDatasetTools::JsonToDataset(&rows, &ds, {{"T", "t"}}), rtl::EJSONException)
          << c.text;
      // Drops the half-entered row so that the next text can be imported into the same table.
      ds.Cancel();
    }
  }
}

}  // namespace
}  // namespace kavet
