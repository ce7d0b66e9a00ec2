/*
 * Gives the three root classes their class info and supplies default copy and stream operations,
 * which end in an EServerMethodIOException unless a descendant overrides them. CopyFrom hands the
 * work to the source's CopyTo, so a class normally overrides only CopyTo to become copyable.
 * StreamClassName supplies the stream's name for the messages of the two stream operations.
 */
#include "appserver_client/io_objects/server_methods_io.h"

#include <fstream>
#include <sstream>

#include "platform/rtl/format.h"

namespace kavet {

// The roots have no fields and no wire unit: they never travel as themselves.
#define KAVET_IO_ROOT_CLASS(Class)                                          \
  const dbx::TClassInfo& Class::StaticClassInfo() {                         \
    return dbx::DeclareClass<Class>("", #Class, &Class::DbxDescribeFields); \
  }                                                                         \
  dbx::TFieldList Class::DbxDescribeFields() { return {}; }

KAVET_IO_ROOT_CLASS(TServerMethodsIOBase)
KAVET_IO_ROOT_CLASS(TServerMethodInputDataBase)
KAVET_IO_ROOT_CLASS(TServerMethodOutputDataBase)
#undef KAVET_IO_ROOT_CLASS

std::string StreamClassName(const std::ios* AStream) {
  // Tested first because a dynamic_cast of null yields null, which would otherwise end as
  // "TStream".
  if (AStream == nullptr) {
    return "nil";
  }
  // All three are tested since std::stringstream derives from neither of the other two.
  if (dynamic_cast<const std::stringstream*>(AStream) != nullptr ||
      dynamic_cast<const std::istringstream*>(AStream) != nullptr ||
      dynamic_cast<const std::ostringstream*>(AStream) != nullptr) {
    return "TMemoryStream";
  }
  if (dynamic_cast<const std::fstream*>(AStream) != nullptr ||
      dynamic_cast<const std::ifstream*>(AStream) != nullptr ||
      dynamic_cast<const std::ofstream*>(AStream) != nullptr) {
    return "TFileStream";
  }
  return "TStream";
}

// Must not return: CreateFromStream has no return statement on the path that calls this.
void TServerMethodsIOBase::RaiseNoStreamConstructor(const std::string& ClassName) {
  throw EServerMethodIOException(
      rtl::Format("%s does not implement constructor method Create(AStream)!", ClassName));
}

void TServerMethodsIOBase::CopyFrom(const TServerMethodsIOBase* ASource) {
  if (ASource == nullptr) {
    throw EServerMethodIOException(rtl::Format("Cannot copy a %s to %s!", "nil", ClassName()));
  }
  // An override of CopyTo must not call back into this CopyFrom, or the two recurse without end.
  ASource->CopyTo(this);
}

void TServerMethodsIOBase::CopyTo(TServerMethodsIOBase* ADest) const {
  throw EServerMethodIOException(rtl::Format("Cannot copy a %s to %s!", ClassName(),
                                             ADest != nullptr ? ADest->ClassName() : "nil"));
}

int64_t TServerMethodsIOBase::LoadFromStream(std::istream* AStream, bool AResetPosition) {
  throw EServerMethodIOException(
      rtl::Format("Cannot transfer %s %s %s", ClassName(), "from", StreamClassName(AStream)));
}

int64_t TServerMethodsIOBase::SaveToStream(std::ostream* AStream) const {
  throw EServerMethodIOException(
      rtl::Format("Cannot transfer %s %s %s", ClassName(), "to", StreamClassName(AStream)));
}

}  // namespace kavet
