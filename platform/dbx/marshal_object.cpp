/*
 * Builds class descriptions on demand and keeps the table that finds them by wire id. A
 * description links to its parent, which InheritsFrom follows upward and AllFields uses to put
 * inherited fields first. Field lists are built under once_flags, so threads may ask for them
 * together; the registry has its own mutex.
 */
#include "platform/dbx/marshal_object.h"

#include <map>

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"

namespace dbx {

TClassInfo::TClassInfo(std::string unit_name, std::string class_name, const TClassInfo* parent,
                       TFactory factory, TUpcast upcast, TFieldsBuilder fields)
    : unit_name_(std::move(unit_name)),
      class_name_(std::move(class_name)),
      wire_id_(unit_name_.empty() ? class_name_ : unit_name_ + "." + class_name_),
      parent_(parent),
      factory_(factory),
      upcast_(upcast),
      builder_(std::move(fields)) {}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const noexcept {
  for (const TClassInfo* info = this; info != nullptr; info = info->parent_) {
    if (info == &ancestor) {
      return true;
    }
  }
  return false;
}

std::unique_ptr<TMarshalObject> TClassInfo::CreateInstance() const {
  return factory_ ? factory_() : nullptr;
}

const TFieldList& TClassInfo::OwnFields() const {
  std::call_once(own_once_, [this] {
    if (builder_) {
      own_fields_ = builder_();
    }
  });
  return own_fields_;
}

const std::vector<TClassInfo::TBoundField>& TClassInfo::AllFields() const {
  std::call_once(all_once_, [this] {
    if (parent_ != nullptr) {
      all_fields_ = parent_->AllFields();
    }
    // Pointers into own_fields_ stay valid because the list does not change once built. Inherited
    // entries keep the ancestor's conversion; the own ones get this class's.
    for (const TFieldInfo& field : OwnFields()) {
      all_fields_.push_back({&field, upcast_});
    }
  });
  return all_fields_;
}

namespace {

struct TRegistryData {
  std::mutex mutex;
  std::map<std::string, const TClassInfo*, std::less<>> classes;
};

// A local static is created on first use, so classes registering during static initialization in
// other source files find it ready.
TRegistryData& Registry() {
  static TRegistryData data;
  return data;
}

}  // namespace

void TClassRegistry::Register(const TClassInfo& info) {
  TRegistryData& registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto [it, added] = registry.classes.emplace(info.WireId(), &info);
  // Registering the same description again changes nothing; a different one under the same id is
  // refused.
  if (!added && it->second != &info) {
    throw EConversionError(rtl::Format("Two classes claim the wire id \"%s\"", info.WireId()));
  }
}

const TClassInfo* TClassRegistry::Find(std::string_view wire_id) {
  TRegistryData& registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.classes.find(wire_id);
  return it == registry.classes.end() ? nullptr : it->second;
}

const TClassInfo& TMarshalObject::StaticClassInfo() {
  // The root has no parent, factory or field builder, so its field list stays empty and
  // CreateInstance returns null.
  static const TClassInfo info("", "TObject", nullptr, nullptr, nullptr, nullptr);
  return info;
}

}  // namespace dbx
