/*
 * Turns a kind, or a type name with its text, into a newly allocated value owned by the caller;
 * the name overload only finds the kind and leaves construction to the other one.
 */
#include "core/values/value_factory.h"

#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

std::unique_ptr<TValueBase> TValueFactory::CreateObject(TValueKind VKind) {
  switch (VKind) {
    case vkInteger:
      return std::make_unique<TIntValue>(false);
    case vkFloat:
      return std::make_unique<TFloatValue>(false);
    case vkDateTime:
      return std::make_unique<TDateTimeValue>(false, dtmDateTime);
    case vkString:
      return std::make_unique<TStringValue>("", false, true);
    case vkBoolean:
      return std::make_unique<TBoolValue>(false);
    case vkByte:
      return std::make_unique<TByteValue>(false);
    case vkInt64:
      return std::make_unique<TInt64Value>(false);
    default:
      throw TValueClassException(
          rtl::Format("Unhandled type \"%s\"", TValueBase::GetValueKindName(VKind)));
  }
}

std::unique_ptr<TValueBase> TValueFactory::CreateObject(const std::string& TypeName,
                                                        const std::string& Value) {
  // The search runs through vkObject inclusive, so a name that matches vkObject fails in the kind
  // overload with "Unhandled type", while a name that matches no kind leaves the loop and gets
  // "Invalid type".
  for (int kind = 0; kind <= static_cast<int>(vkObject); ++kind) {
    const auto vkind = static_cast<TValueKind>(kind);
    if (rtl::SameTextAscii(TypeName, TValueBase::GetValueKindName(vkind))) {
      std::unique_ptr<TValueBase> value = CreateObject(vkind);
      value->SetAsString(Value);
      return value;
    }
  }
  throw TValueClassException(rtl::Format("Invalid type \"%s\"", TypeName));
}

}  // namespace kavet
