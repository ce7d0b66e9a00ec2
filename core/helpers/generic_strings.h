#pragma once
// Array helpers (grow, copy, join, split into typed values, map to objects)
// and the conversion of a text to a value of a given type.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/helpers/helper_exceptions.h"
#include "core/helpers/number_text.h"
#include "core/helpers/text_split.h"
#include "core/helpers/type_name.h"
#include "platform/rtl/enum_names.h"
#include "platform/rtl/format.h"

namespace kavet {

// Text held as Windows-1251 bytes (the 8-bit string kind).
struct TAnsiString {
  std::string Bytes;
  bool operator==(const TAnsiString&) const = default;
};

namespace generic_strings_detail {

// Helpers of the templates below, kept out of the header's inline code.
uint8_t FirstCharAsAnsi(std::string_view text);
char16_t FirstCharAsUtf16(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf16CharToUtf8(char16_t c);
std::string FloatToText(double value);

template <class T>
inline constexpr bool IsTextKind = std::is_same_v<T, char> || std::is_same_v<T, char16_t> ||
                                   std::is_same_v<T, std::string> || std::is_same_v<T, TAnsiString>;

}  // namespace generic_strings_detail

struct TGenericStringHelper {
  static constexpr const char* ClassName = "TGenericStringHelper";

  // The value of T that the text reads as: integers and floating-point
  // numbers give 0 for text that is not one; an enumeration the element of
  // that name; a character the first character (0 for the empty text).
  template <class T>
  static T StringToValue(std::string_view Text) {
    namespace d = generic_strings_detail;
    if constexpr (std::is_same_v<T, int32_t>) {
      int32_t value = 0;
      return TryStrToInt(Text, value) ? value : 0;
    } else if constexpr (std::is_same_v<T, int64_t>) {
      int64_t value = 0;
      return TryStrToInt64(Text, value) ? value : 0;
    } else if constexpr (std::is_floating_point_v<T>) {
      double value = 0;
      return TryStrToFloat(Text, value) ? static_cast<T>(value) : T{0};
    } else if constexpr (rtl::NamedEnum<T>) {
      if (auto value = rtl::EnumFromName<T>(Text)) return *value;
      throw rtl::EConvertError(
          rtl::Format("%s.StringToValue: \"%s\" is not a value of type \"%s\"!", ClassName,
                      std::string(Text), TypeName<T>()));
    } else if constexpr (std::is_same_v<T, char>) {
      return static_cast<char>(d::FirstCharAsAnsi(Text));
    } else if constexpr (std::is_same_v<T, char16_t>) {
      return d::FirstCharAsUtf16(Text);
    } else if constexpr (std::is_same_v<T, TAnsiString>) {
      return TAnsiString{d::Utf8ToAnsi(Text)};
    } else if constexpr (std::is_same_v<T, std::string>) {
      return std::string(Text);
    } else {
      throw EInvalidOpException(
          rtl::Format("%s.StringToValue: type \"%s\" not supported!", ClassName, TypeName<T>()));
    }
  }
};

struct TArrayHelper {
  static constexpr const char* ClassName = "TArrayHelper";

  template <class TObject>
  using TObjectList = std::vector<std::unique_ptr<TObject>>;

  template <class T>
  static void Add(std::vector<T>& Values, const T& Value) {
    Values.push_back(Value);
  }

  template <class T>
  static std::vector<T> FromOpenArray(std::span<const T> Values) {
    return std::vector<T>(Values.begin(), Values.end());
  }
  template <class T>
  static std::vector<T> FromOpenArray(std::initializer_list<T> Values) {
    return std::vector<T>(Values);
  }

  // The elements as text joined by the separator. The separator made of the
  // one character 0 counts as not assigned.
  template <class T>
  static std::string ArrayToString(const std::vector<T>& Values, std::string_view Separator) {
    CheckSeparator(Separator, "ArrayToString");
    std::string text;
    for (size_t i = 0; i < Values.size(); ++i) {
      if (i > 0) text += Separator;
      text += ValueToText(Values[i]);
    }
    return text;
  }

  // Splits at every separator (empty pieces kept) and converts each piece
  // with StringToValue. A blank piece is skipped with SkipBlank; otherwise it
  // is accepted only for character and string types.
  template <class T>
  static std::vector<T> StringToArray(std::string_view Text, std::string_view Separator,
                                      bool SkipBlank) {
    CheckSeparator(Separator, "StringToArray");
    std::vector<T> values;
    if (Text.empty()) return values;
    const auto pieces = SplitText(Text, Separator);
    values.reserve(pieces.size());
    for (size_t index = 0; index < pieces.size(); ++index) {
      const std::string_view piece = pieces[index];
      if (IsBlank(piece)) {
        if (SkipBlank) continue;
        if constexpr (!generic_strings_detail::IsTextKind<T>) {
          throw EInvalidOpException(
              rtl::Format("%s.StringToArray: Array element #%u (%s) is not valid %s!", ClassName,
                          index, std::string(piece), TypeName<T>()));
        }
      }
      values.push_back(TGenericStringHelper::StringToValue<T>(piece));
    }
    return values;
  }

  template <class T, class TObject>
  static TObjectList<TObject> ArrayToObjectList(
      const std::vector<T>& Values,
      const std::function<std::unique_ptr<TObject>(const T&)>& ObjectCreator) {
    if (!ObjectCreator) {
      throw rtl::EArgumentNilException(
          rtl::Format("%s.ArrayToObjectList: ObjectCreator must be assigned!", ClassName));
    }
    TObjectList<TObject> list;
    list.reserve(Values.size());
    for (const T& value : Values) list.push_back(ObjectCreator(value));
    return list;
  }

  // The first index at or after Offset holding the character; -1 when there
  // is none or Offset is past the end. A negative offset counts from 0.
  static int IndexOfChar(std::span<const char16_t> Chars, char16_t Char, int Offset);

 private:
  static void CheckSeparator(std::string_view separator, const char* operation);
  static bool IsBlank(std::string_view piece);

  template <class T>
  static std::string ValueToText(const T& value) {
    namespace d = generic_strings_detail;
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
      return d::AnsiToUtf8(std::string_view(&value, 1));
    } else if constexpr (std::is_same_v<T, char16_t>) {
      return d::Utf16CharToUtf8(value);
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      return d::FloatToText(static_cast<double>(value));
    } else if constexpr (rtl::NamedEnum<T>) {
      return std::string(rtl::EnumName(value));
    } else if constexpr (std::is_same_v<T, TAnsiString>) {
      return d::AnsiToUtf8(value.Bytes);
    } else {
      return std::string(value);
    }
  }
};

}  // namespace kavet
