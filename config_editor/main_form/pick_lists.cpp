/*
 * Supplies the two fixed id and name lists behind the login mode and log level boxes. Each is
 * built on the first call and returned by reference; the ids are what the settings store.
 */
#include "config_editor/main_form/pick_lists.h"

namespace kavet {

const std::array<TIdNamePair, 4>& AuthModes() {
  static const std::array<TIdNamePair, 4> pairs{
      TIdNamePair::Define(0, "Потребител от AD с авт. вход"),
      TIdNamePair::Define(1, "Потребител от AD с име/парола"),
      TIdNamePair::Define(2, "Стандартен потребител"),
      TIdNamePair::Define(3, "Смесен режим на достъп"),
  };
  return pairs;
}

const std::array<TIdNamePair, 3>& EventLogLevels() {
  static const std::array<TIdNamePair, 3> pairs{
      TIdNamePair::Define(0, "Информация"),
      TIdNamePair::Define(1, "Предупреждения"),
      TIdNamePair::Define(2, "Грешки"),
  };
  return pairs;
}

}  // namespace kavet
