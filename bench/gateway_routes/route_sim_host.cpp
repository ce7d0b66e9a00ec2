// The application-server simulator for the route benchmarks: the simulator
// as apps/appserver-sim runs it (its demo data, a free port), except that
// the web module's GetData answers every call with the same list of 40
// absence items, so that GET /absitems renders a real dataset.
//
//   route_sim_host
//
// Prints "listening on N" when ready and runs until SIGTERM or SIGINT.

#include <sstream>
#include <string>

#include "platform/dataset/dataset.h"
#include "tools/appserver-sim/sim_program.h"

namespace {

std::string AbsenceItemsStream() {
  const char* names[] = {"Платен отпуск", "Болничен", "Неплатен отпуск", "Командировка",
                         "Обучение"};
  dataset::TMemTable items;
  items.FieldDefs().Add("Idx", dataset::ftInteger);
  items.FieldDefs().Add("Name", dataset::ftWideString, 100);
  items.FieldDefs().Add("Name2", dataset::ftWideString, 100);
  items.FieldDefs().Add("DosVerItemNo", dataset::ftInteger);
  items.FieldDefs().Add("CharNo", dataset::ftWideString, 4);
  items.FieldDefs().Add("Attrib", dataset::ftInteger);
  items.FieldDefs().Add("ReasonId", dataset::ftInteger);
  items.FieldDefs().Add("AbbreviationIdx", dataset::ftInteger);
  items.CreateDataSet();
  for (int i = 0; i < 40; ++i) {
    items.AppendRecord({dataset::Variant(i + 1), dataset::Variant(names[i % 5]),
                        dataset::Variant("Absence item " + std::to_string(i + 1)),
                        dataset::Variant(100 + i), dataset::Variant(std::string(1, 'A' + i % 26)),
                        dataset::Variant(i % 4), dataset::Variant(i % 7),
                        dataset::Variant(i % 3 == 0 ? dataset::Variant() : dataset::Variant(i))});
  }
  std::ostringstream stream;
  items.SaveToStream(stream);
  return stream.str();
}

}  // namespace

int main() {
  const std::string items = AbsenceItemsStream();
  return appserver_sim::RunSimulatorProgram(
      "route_sim_host", {}, [&items](appserver_sim::TAppServerSimulator& simulator) {
        simulator.SetMethod("TKavetServerWebModuleMethods.GetData",
                            [&items](dbx::TServerCall& Call) { Call.Out(1).SetStream(items); });
      });
}
