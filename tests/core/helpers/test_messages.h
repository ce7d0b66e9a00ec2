#pragma once
// The class name and message of what a call raises, for comparing whole messages.

#include <string>

#include "platform/rtl/exceptions.h"

namespace kavet::testing_support {

template <class Fn>
std::string MessageOf(Fn&& fn) {
  try {
    fn();
  } catch (const rtl::Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  return "no exception";
}

}  // namespace kavet::testing_support
