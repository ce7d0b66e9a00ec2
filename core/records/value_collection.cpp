/*
 * Keeps an ordered list of raw value pointers beside a second list that owns some of them, and
 * orders two such lists. Reading, counting and comparing go through the pointer list; the owning
 * list matters only when values are freed. Values added by plain pointer must stay alive as long
 * as they are listed.
 */
#include "core/records/value_collection.h"

#include "platform/rtl/format.h"

namespace kavet {

TValueBase* TValueCollectionBase::GetValue(int ValIndex) const {
  if (ValIndex < 0 || ValIndex >= Count()) {
    throw rtl::EListError(rtl::Format("List index out of bounds (%d)", ValIndex));
  }
  return FValues[static_cast<size_t>(ValIndex)];
}

int TValueCollectionBase::AddValue(TValueBase* ValObj) {
  FValues.push_back(ValObj);
  return Count() - 1;
}

int TValueCollectionBase::AddOwnedValue(std::unique_ptr<TValueBase> ValObj) {
  FOwned.push_back(std::move(ValObj));
  return AddValue(FOwned.back().get());
}

// Owned values stay allocated, so pointers to them remain valid until ClearValues or destruction.
void TValueCollectionBase::Clear() { FValues.clear(); }

void TValueCollectionBase::ClearValues() {
  FValues.clear();
  FOwned.clear();
}

int TValueCollectionBase::CompareTo(const TValueCollectionBase* valColl) const {
  return Compare(this, valColl);
}

int TValueCollectionBase::Compare(const TValueCollectionBase* Left,
                                  const TValueCollectionBase* Right) {
  if (!Left) return -1;
  if (!Right) return 1;
  if (Left->Count() != Right->Count()) return Left->Count() - Right->Count();
  for (int i = 0; i < Left->Count(); ++i) {
    TValueBase* left = Left->GetValue(i);
    TValueBase* right = Right->GetValue(i);
    // Two null entries tie and the scan goes on; a lone null orders before a value.
    if (!left || !right) {
      if (left != right) return left ? 1 : -1;
      continue;
    }
    if (int order = left->CompareTo(*right); order != 0) return order;
  }
  return 0;
}

}  // namespace kavet
