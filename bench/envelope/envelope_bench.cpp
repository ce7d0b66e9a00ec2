// Writing a ~1 MB answer heavy in Cyrillic text: our envelope writer against
// RapidJSON's Writer on the same document. RapidJSON with ASCII output escapes
// every non-ASCII character as \uXXXX, as ours does, so that pair is the
// like-for-like comparison; its default UTF-8 output is shown for reference.
// Every benchmark counts the same bytes (the payload's UTF-8 text), so the
// ratio of the MB/s figures is the ratio of the times.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/json/json_value.h"
#include "platform/json/json_writer.h"
#include "web_model/envelope/json_result_object.h"

namespace {

struct Employee {
  int id;
  std::string first_name, second_name, third_name, unit, position;
  double salary;
  bool active;
};

// Every field is computed from i alone, so each run writes the same document. The lists have
// different lengths, which varies the combinations: i = 7 gives first[0], second[1] for both later
// names, units[2], positions[3], salary 1236.31 and active true (7 % 3 is 1).
std::vector<Employee> MakeEmployees() {
  const char* first[] = {"Иван", "Мария", "Георги", "Елена", "Димитър", "Цветелина", "Йордан"};
  const char* second[] = {"Петров", "Иванова", "Димитров", "Георгиева", "Стоянов", "Николова"};
  const char* units[] = {"Отдел „Заплати и личен състав“", "Счетоводство", "Търговски отдел",
                         "Производство — цех 2", "Информационни технологии"};
  const char* positions[] = {"Главен счетоводител", "Специалист човешки ресурси",
                             "Оператор на машини", "Програмист"};
  std::vector<Employee> employees;
  for (int i = 0; i < 4300; ++i) {
    employees.push_back(Employee{100000 + i, first[i % 7], second[i % 6], second[(i / 6) % 6],
                                 units[i % 5], positions[i % 4], 1234.56 + i * 0.25, i % 3 != 0});
  }
  return employees;
}

json::Value MakeValue(const std::vector<Employee>& employees) {
  json::Value list = json::Value::NewArray();
  for (const Employee& e : employees) {
    json::Value object = json::Value::NewObject();
    // The keys, their order and the value types must match those in MakeDocument. A change on one
    // side alone makes the fixture report DIFFERENT, and the two writers would then be timed on
    // unlike work.
    object.AddPair("id", e.id)
        .AddPair("firstName", e.first_name)
        .AddPair("secondName", e.second_name)
        .AddPair("thirdName", e.third_name)
        .AddPair("unitName", e.unit)
        .AddPair("position", e.position)
        .AddPair("salary", e.salary)
        .AddPair("active", e.active);
    list.Add(std::move(object));
  }
  return list;
}

// Builds the RapidJSON twin of MakeValue's list. The string values are copied into the document's
// own allocator, so the employees may be destroyed afterwards; the literal keys are only
// referenced.
void MakeDocument(const std::vector<Employee>& employees, rapidjson::Document& doc) {
  auto& a = doc.GetAllocator();
  doc.SetArray();
  for (const Employee& e : employees) {
    rapidjson::Value object(rapidjson::kObjectType);
    auto str = [&](const std::string& s) {
      return rapidjson::Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), a);
    };
    object.AddMember("id", e.id, a);
    object.AddMember("firstName", str(e.first_name), a);
    object.AddMember("secondName", str(e.second_name), a);
    object.AddMember("thirdName", str(e.third_name), a);
    object.AddMember("unitName", str(e.unit), a);
    object.AddMember("position", str(e.position), a);
    object.AddMember("salary", e.salary, a);
    object.AddMember("active", e.active, a);
    // PushBack moves the object into the array and leaves it null, so nothing may be added to it
    // after this.
    doc.PushBack(object, a);
  }
}

struct Fixture {
  json::Value value;
  rapidjson::Document doc;
  size_t payload_bytes = 0;

  // The employees live only as long as this constructor, while both trees stay for the whole run.
  // The escaped outputs are compared once here, outside any timing; a difference is only printed,
  // to stderr and so apart from the report on stdout, and does not stop the benchmarks.
  Fixture() {
    const auto employees = MakeEmployees();
    value = MakeValue(employees);
    MakeDocument(employees, doc);
    payload_bytes = json::ToText(value).size();
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> w(sb);
    doc.Accept(w);
    const std::string ours = json::ToJSON(value);
    std::fprintf(stderr, "payload %zu bytes UTF-8; escaped output %zu bytes (RapidJSON %zu), %s\n",
                 payload_bytes, ours.size(), sb.GetSize(),
                 ours == sb.GetString() ? "identical" : "DIFFERENT");
  }
};

// Built on the first call and shared from then on, because the library may call a benchmark
// function several times while it settles the iteration count.
const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

// Runs `write` (which writes the whole document once) as one iteration.
template <typename Write>
void Run(benchmark::State& state, Write write) {
  // Fetched before the loop, since timing starts with the loop: otherwise the first benchmark to
  // run would also be charged for building the fixture.
  const Fixture& f = Data();
  for (auto _ : state) {
    write(f);
  }
  // Counts payload bytes, not bytes written: 10 iterations over a 1,000,000-byte payload count as
  // 10,000,000 even where escaping makes the output longer.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.payload_bytes));
}

template <typename Writer>
void WriteWithRapidJson(const Fixture& f) {
  // A fresh buffer on each iteration keeps its growth within the measured time, just as our
  // writers start from an empty string.
  rapidjson::StringBuffer sb;
  Writer w(sb);
  f.doc.Accept(w);
  benchmark::DoNotOptimize(sb.GetString());
}

void BM_EnvelopeWriter(benchmark::State& state) {
  Run(state, [](const Fixture& f) {
    std::string out;
    json::WriteJSON(f.value, out);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_EnvelopeWriter)->Unit(benchmark::kMicrosecond);

void BM_RapidJsonWriterAscii(benchmark::State& state) {
  Run(state,
      WriteWithRapidJson<
          rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>>>);
}
BENCHMARK(BM_RapidJsonWriterAscii)->Unit(benchmark::kMicrosecond);

void BM_TextWriter(benchmark::State& state) {
  Run(state, [](const Fixture& f) {
    std::string out;
    json::WriteText(f.value, out);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_TextWriter)->Unit(benchmark::kMicrosecond);

// Without encoding arguments the Writer's target is UTF-8, so Cyrillic passes through unescaped.
void BM_RapidJsonWriterUtf8(benchmark::State& state) {
  Run(state, WriteWithRapidJson<rapidjson::Writer<rapidjson::StringBuffer>>);
}
BENCHMARK(BM_RapidJsonWriterUtf8)->Unit(benchmark::kMicrosecond);

// The whole envelope, as the request handler writes it.
void BM_EnvelopeGetJsonString(benchmark::State& state) {
  // The fixture is const and shared, so the envelope gets a clone. It is made once before Run,
  // which leaves only GetJsonString in the timed loop.
  const kavet::TJsonResultObject envelope(Data().value.Clone());
  Run(state, [&envelope](const Fixture&) {
    std::string text = envelope.GetJsonString();
    benchmark::DoNotOptimize(text.data());
  });
}
BENCHMARK(BM_EnvelopeGetJsonString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
