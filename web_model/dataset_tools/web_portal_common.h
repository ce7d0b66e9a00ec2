#pragma once
// SQL conditions of the portal's employee lists.

#include <string>

namespace kavet {

struct TWebPortalCommon {
  // "(Employees.QuitDate>'%s' or Employees.QUITDATE is null) and
  // (Employees.APPDATE<='%s')" with two "dd.MM.yyyy" dates: 1 January and 31
  // December of Year with WholeYear, else today and the last day of the
  // current month (Year unused). PutPrefix puts " and " in front. Only dates
  // go into the text.
  static std::string SQLAppQuitFilter(bool WholeYear, int Year, bool PutPrefix);
};

}  // namespace kavet
