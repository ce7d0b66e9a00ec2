// A dataset of 10,000 rows by 20 mixed columns as the application server
// returns it: read from its binary stream, turned into a JSON array by
// DatasetToJson (a tree of values) and written in the envelope, or written
// straight as text by DatasetToJsonText and spliced into the envelope (what
// the processors do); beside them the same rows written straight from the
// dataset with RapidJSON's Writer (ASCII output, the envelope's escaping of
// non-ASCII text). Start-up checks that all three give the same bytes.

#include <benchmark/benchmark.h>
#include <nettle/base64.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>
#include <vector>

#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/dataset_tools/json_dataset_tools.h"
#include "web_model/envelope/json_result_object.h"

namespace {

using dataset::TFieldType;
// Also the item count per iteration in the benchmarks, so their row rates follow when it changes.
constexpr int kRows = 10000;

struct Column {
  const char* name;
  TFieldType type;
};
// The names are repeated as literals in MakeStream and become the JSON names through Mappings.
// Every type used here needs a case in ViaRapidJson.
const Column kColumns[] = {
    {"Idx", dataset::ftInteger},        {"EmpId", dataset::ftInteger},
    {"FirstName", dataset::ftString},   {"SecondName", dataset::ftString},
    {"ThirdName", dataset::ftString},   {"Email", dataset::ftString},
    {"OfficePhone", dataset::ftString}, {"UnitIdx", dataset::ftInteger},
    {"AppDate", dataset::ftDate},       {"QuitDate", dataset::ftDate},
    {"ProfId", dataset::ftSmallint},    {"DocDate", dataset::ftDateTime},
    {"Salary", dataset::ftFloat},       {"Rate", dataset::ftFloat},
    {"Active", dataset::ftBoolean},     {"ExtId", dataset::ftLargeint},
    {"Photo", dataset::ftBlob},         {"RowGuid", dataset::ftGuid},
    {"Changed", dataset::ftTimeStamp},  {"Level", dataset::ftByte},
};

std::vector<kavet::TDatasetToJsonMapper> Mappings() {
  std::vector<kavet::TDatasetToJsonMapper> m;
  for (const Column& c : kColumns) {
    std::string json = c.name;
    // Lowers the first letter by its ASCII distance: "EmpId" gives 'E' 69 - 65 + 97 = 101, 'e',
    // hence "empId". This holds only for names that begin with A to Z, as all of these do.
    json[0] = static_cast<char>(json[0] - 'A' + 'a');
    m.push_back({c.name, json});
  }
  return m;
}

// Each value is a constant or is computed from the row number, with no clock or random source, so
// every run measures the same data.
std::string MakeStream() {
  const char* first[] = {"Иван", "Мария", "Георги", "Елена", "Димитър", "Цветелина", "Yordan"};
  const char* last[] = {"Петров", "Иванова", "Димитров", "Georgieva", "Стоянов", "Николова"};
  dataset::TMemTable ds;
  for (const Column& c : kColumns) ds.FieldDefs().Add(c.name, c.type, 0);
  ds.CreateDataSet();
  for (int i = 0; i < kRows; ++i) {
    ds.Append();
    ds.FieldByName("Idx").SetAsInteger(i + 1);
    ds.FieldByName("EmpId").SetAsInteger(100000 + i);
    // The lists have 7 and 6 entries and the third name moves on only every six rows, so
    // combinations vary. Row 13 takes entry 6 of the first list, then entries 1 and 2 of the last.
    ds.FieldByName("FirstName").SetAsString(first[i % 7]);
    ds.FieldByName("SecondName").SetAsString(last[i % 6]);
    ds.FieldByName("ThirdName").SetAsString(last[(i / 6) % 6]);
    ds.FieldByName("Email").SetAsString("user" + std::to_string(i) + "@example.com");
    ds.FieldByName("OfficePhone").SetAsString("+359 2 " + std::to_string(9000000 + i));
    ds.FieldByName("UnitIdx").SetAsInteger(i % 37);
    // The day stays within 1 to 28, so it is valid in every month. For i = 59 the date is
    // 2019-12-04.
    ds.FieldByName("AppDate").SetAsDateTime(rtl::EncodeDate(2000 + i % 20, 1 + i % 12, 1 + i % 28));
    // Set in every third row only, so the other rows exercise the null path of the converters.
    if (i % 3 == 0) ds.FieldByName("QuitDate").SetAsDateTime(rtl::EncodeDate(2024, 12, 31));
    ds.FieldByName("ProfId").SetAsInteger(i % 500);
    ds.FieldByName("DocDate").SetAsDateTime(
        rtl::EncodeDateTime(2023, 5, 1 + i % 28, i % 24, 30, 15, i % 1000));
    // Salary always ends in .25, while Rate runs through 0, 0.5, 1 up to 3, so both fractional and
    // whole floats occur.
    ds.FieldByName("Salary").SetAsFloat(1234.25 + i);
    ds.FieldByName("Rate").SetAsFloat(0.5 * (i % 7));
    ds.FieldByName("Active").SetAsBoolean(i % 5 != 0);
    // The shift binds tighter than the or, so this is 2^40 with the row number in its low bits: i
    // = 5 gives 1099511627781, too large for 32 bits.
    ds.FieldByName("ExtId").SetAsLargeInt(int64_t{1} << 40 | i);
    // Bytes whose Base64 holds no "/", which only the envelope escapes.
    if (i % 10 == 0) ds.FieldByName("Photo").SetAsBytes(dataset::TBytes(48, 'a' + i % 26));
    ds.FieldByName("RowGuid").SetAsString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    ds.FieldByName("Changed").SetAsDateTime(rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5, 6));
    ds.FieldByName("Level").SetAsInteger(i % 256);
    ds.Post();
  }
  return ds.SaveToBytes();
}

// Built on first use and kept until the program ends, so the views made by StreamBytes stay valid.
const std::string& Stream() {
  static const std::string stream = MakeStream();
  return stream;
}

std::span<const uint8_t> StreamBytes() {
  return {reinterpret_cast<const uint8_t*>(Stream().data()), Stream().size()};
}

// Rewinds the dataset first, since the same table is converted again and again and the cursor may
// stand anywhere. The mappings are static, so they are built only once.
std::string ViaDatasetToJson(dataset::TMemTable& ds) {
  static const auto mappings = Mappings();
  ds.First();
  kavet::TJsonResultObject envelope(kavet::TJsonDatasetTools::DatasetToJson(mappings, &ds));
  return envelope.GetJsonString();
}

// The converter's result is dereferenced without a check, so it has to hold a text; the table
// passed in is always a real object.
std::string ViaDatasetToJsonText(dataset::TMemTable& ds) {
  static const auto mappings = Mappings();
  ds.First();
  kavet::TJsonResultObject envelope(*kavet::TJsonDatasetTools::DatasetToJsonText(mappings, &ds),
                                    true);
  return envelope.GetJsonString();
}

// The same rows written straight from the fields.
std::string ViaRapidJson(dataset::TMemTable& ds) {
  static const auto mappings = Mappings();
  std::vector<dataset::TField*> fields;
  // Fields are looked up once, not for each row. They are stored in the order of the mappings,
  // because the loop pairs the two by index.
  for (const auto& m : mappings) fields.push_back(&ds.FieldByName(m.DbFieldName));
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> w(buffer);
  // Large enough for the longest text formatted here, a timestamp of 24 characters when the year
  // has four digits.
  char text[64];
  std::string base64;
  w.StartObject();
  // The keys must come in the envelope's order, as the outputs are compared byte by byte.
  w.Key("result");
  w.String("success");
  w.Key("data");
  w.StartArray();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    w.StartObject();
    for (size_t i = 0; i < fields.size(); ++i) {
      dataset::TField& f = *fields[i];
      w.Key(mappings[i].JsonName.c_str(),
            static_cast<rapidjson::SizeType>(mappings[i].JsonName.size()));
      // A null keeps its key and gets the value null; the typed getters below are skipped.
      if (f.IsNull()) {
        w.Null();
        continue;
      }
      switch (f.DataType()) {
        case dataset::ftInteger:
        case dataset::ftSmallint:
        case dataset::ftByte:
          w.Int(f.AsInteger());
          break;
        case dataset::ftLargeint:
          w.Int64(f.AsLargeInt());
          break;
        case dataset::ftFloat: {
          // Whole numbers without ".0", as the envelope writes them.
          double v = f.AsFloat();
          // A value is whole if it survives the trip through int64_t: 3.0 is written as 3, while
          // 1234.25 comes back as 1234 and goes to Double. The values here reach at most 11233.25,
          // well within the integer's range.
          if (v == static_cast<double>(static_cast<int64_t>(v))) {
            w.Int64(static_cast<int64_t>(v));
          } else {
            w.Double(v);
          }
          break;
        }
        case dataset::ftBoolean:
          w.Bool(f.AsBoolean());
          break;
        case dataset::ftString: {
          std::string s = f.AsString();
          w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
          break;
        }
        case dataset::ftDate: {
          rtl::DateParts p = rtl::DecodeDateTime(f.AsDateTime());
          // snprintf returns the length without the terminator, which is just what the writer
          // expects.
          int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
          w.String(text, n);
          break;
        }
        case dataset::ftDateTime:
        case dataset::ftTimeStamp: {
          rtl::DateParts p = rtl::DecodeDateTime(f.AsDateTime());
          // All parts are zero-padded to a fixed width: the Changed column prints as
          // 2024-01-02T03:04:05.006Z.
          int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year,
                                p.month, p.day, p.hour, p.minute, p.second, p.msec);
          w.String(text, n);
          break;
        }
        case dataset::ftBlob: {
          dataset::TBytes bytes = f.AsBytes();
          // The raw encoder writes exactly this many characters and no terminator, so the string's
          // size is the text's length. The 48 bytes of Photo give 64 characters. The string is
          // shared by all rows, so its storage can be reused.
          base64.resize(BASE64_ENCODE_RAW_LENGTH(bytes.size()));
          base64_encode_raw(base64.data(), bytes.size(), bytes.data());
          w.String(base64.data(), static_cast<rapidjson::SizeType>(base64.size()));
          break;
        }
        case dataset::ftGuid: {
          std::string s = dataset::GuidToString(f.AsGuid());
          w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
          break;
        }
        // The key has already been written at this point, so a type added to kColumns needs a case
        // of its own that writes one value.
        default:
          break;
      }
    }
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// The first call loads the table and compares the three outputs; later calls find it active and
// return the same object. The outcome goes to stderr only, and a difference does not stop the
// benchmarks. Callers share the table and its cursor.
dataset::TMemTable& Loaded() {
  static dataset::TMemTable ds;
  if (!ds.Active()) {
    kavet::LoadDataSetFromBinaryStream(ds, StreamBytes());
    std::string ours = ViaDatasetToJson(ds);
    std::string theirs = ViaRapidJson(ds);
    const bool text_same = ViaDatasetToJsonText(ds) == ours;
    std::fprintf(stderr, "DatasetToJsonText's envelope %s\n", text_same ? "identical" : "DIFFERS");
    // Counts the equal leading bytes, so it ends at the first difference, or at the shorter length
    // if one text is the start of the other.
    size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
    std::fprintf(stderr, "stream %zu bytes, JSON %zu bytes, outputs %s\n", Stream().size(),
                 ours.size(), ours == theirs ? "identical" : "DIFFER");
    if (ours != theirs) {
      // Shows up to 80 bytes around the difference: at 100 the excerpt starts at 60, and below 41
      // it starts at 0, which keeps the unsigned subtraction from wrapping.
      std::fprintf(stderr, "first difference at %zu: ...%s... / ...%s...\n", at,
                   ours.substr(at > 40 ? at - 40 : 0, 80).c_str(),
                   theirs.substr(at > 40 ? at - 40 : 0, 80).c_str());
    }
  }
  return ds;
}

// Measured once on the DatasetToJson envelope and used for every JSON benchmark, so their byte
// rates share one base.
size_t JsonSize() {
  static const size_t size = ViaDatasetToJson(Loaded()).size();
  return size;
}

// A new table is filled in each iteration, so creating and destroying it is part of the time. The
// byte rate counts the binary stream, not JSON.
void BM_LoadDataSetFromBinaryStream(benchmark::State& state) {
  for (auto _ : state) {
    dataset::TMemTable ds;
    kavet::LoadDataSetFromBinaryStream(ds, StreamBytes());
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * Stream().size());
}

void BM_DatasetToJsonEnvelope(benchmark::State& state) {
  // Fetched before the loop, so that loading and the comparison of outputs stay out of the timing.
  dataset::TMemTable& ds = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(ViaDatasetToJson(ds));
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * JsonSize());
}

void BM_DatasetToJsonTextEnvelope(benchmark::State& state) {
  dataset::TMemTable& ds = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(ViaDatasetToJsonText(ds));
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * JsonSize());
}

void BM_RapidJsonWriterDirect(benchmark::State& state) {
  dataset::TMemTable& ds = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(ViaRapidJson(ds));
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * JsonSize());
}

// The whole road of a dataset answer: stream to dataset to envelope text.
void BM_StreamToEnvelope(benchmark::State& state) {
  for (auto _ : state) {
    dataset::TMemTable ds;
    kavet::LoadDataSetFromBinaryStream(ds, StreamBytes());
    benchmark::DoNotOptimize(ViaDatasetToJsonText(ds));
  }
  // The byte rate counts the JSON produced rather than the stream read, so it compares with the
  // envelope benchmarks but not with the load benchmark.
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * JsonSize());
}

BENCHMARK(BM_LoadDataSetFromBinaryStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetToJsonEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetToJsonTextEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonWriterDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamToEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
