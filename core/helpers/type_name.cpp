/*
 * Demangles a type's name through the C++ ABI and then strips the qualifiers in one pass over the
 * text.
 */
#include "core/helpers/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace kavet {

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Drops every "name::" so that "kavet::TEnumSet<kavet::TFoo>" reads "TEnumSet<TFoo>".
std::string StripQualifiers(std::string name) {
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  // These go first, since the scan below would keep the parentheses and the space as ordinary
  // separators.
  for (size_t pos = name.find(kAnonymous); pos != std::string::npos; pos = name.find(kAnonymous)) {
    name.erase(pos, kAnonymous.size());
  }
  std::string result;
  result.reserve(name.size());
  size_t word_start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      // Cuts back to where the current word began: in "TEnumSet<kavet::TFoo>" this drops "kavet"
      // but keeps "TEnumSet<". word_start stays put, so nested qualifiers vanish one after
      // another.
      result.resize(word_start);
      ++i;
      continue;
    }
    if (!IsIdentifierChar(name[i])) {
      result += name[i];
      word_start = result.size();
      continue;
    }
    result += name[i];
  }
  return result;
}

}  // namespace

std::string UnqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw name is used.
  return StripQualifiers(status == 0 && demangled ? demangled.get() : type.name());
}

}  // namespace kavet
