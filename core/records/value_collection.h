#pragma once
// TValueCollectionBase: an ordered list of value references (a record's key
// values, the values of named fields) that orders itself against another
// such list. It frees only the values handed to it as owned.

#include <memory>
#include <vector>

#include "core/values/value_base.h"

namespace kavet {

class TValueCollectionBase {
 public:
  TValueCollectionBase() = default;
  virtual ~TValueCollectionBase() = default;
  TValueCollectionBase(const TValueCollectionBase&) = delete;
  TValueCollectionBase& operator=(const TValueCollectionBase&) = delete;

  // rtl::EListError outside 0..Count-1.
  virtual TValueBase* GetValue(int ValIndex) const;
  // Adds a reference; returns its index.
  virtual int AddValue(TValueBase* ValObj);
  // Adds a value that the collection owns until ClearValues or its end.
  int AddOwnedValue(std::unique_ptr<TValueBase> ValObj);

  TValueBase* Values(int ValIndex) const { return GetValue(ValIndex); }
  int Count() const { return static_cast<int>(FValues.size()); }

  void Clear();
  // Frees the values the collection owns and empties it.
  void ClearValues();

  // The difference of the counts; with equal counts the first non-zero
  // CompareTo of the values at the same positions, else 0. A missing other
  // collection orders first.
  int CompareTo(const TValueCollectionBase* valColl) const;
  // The same where either side may be missing (a missing left side is -1).
  static int Compare(const TValueCollectionBase* Left, const TValueCollectionBase* Right);

 private:
  std::vector<TValueBase*> FValues;
  std::vector<std::unique_ptr<TValueBase>> FOwned;
};

}  // namespace kavet
