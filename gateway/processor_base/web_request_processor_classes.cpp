/*
 * Builds a class meta object and a class reference for each listed processor as function-local
 * statics, made on first call. Each function calls its parent's function first, so the parent's
 * meta exists whatever order callers use.
 */
#include "gateway/processor_base/web_request_processor_classes.h"

namespace kavet::processor_classes {

namespace {

// Lets rows with this parent expand to &TWebRequestProcessorBase() like the others. The function
// hides the class of the same name, hence the kavet:: qualification inside.
const rtl::TClassMeta& TWebRequestProcessorBase() {
  return rtl::ClassMetaOf<kavet::TWebRequestProcessorBase>();
}

}  // namespace

const rtl::TClassMeta& TGenericWebRequestProcessor() {
  static const rtl::TClassMeta meta("TGenericWebRequestProcessor", &TWebRequestProcessorBase());
  return meta;
}

const rtl::TClassMeta& TEmployeeProcessorBase() {
  static const rtl::TClassMeta meta("TEmployeeProcessorBase", &TGenericWebRequestProcessor());
  return meta;
}

#define KAVET_DEFINE_PROCESSOR_CLASS(Class, Parent)                                         \
  const TWebRequestProcessorClass& Class() {                                                \
    static const rtl::TClassMeta meta(#Class, &Parent());                                   \
    static const TWebRequestProcessorClass ref = TWebRequestProcessorClass::Declared(meta); \
    return ref;                                                                             \
  }
KAVET_WEB_REQUEST_PROCESSOR_CLASSES(KAVET_DEFINE_PROCESSOR_CLASS)
#undef KAVET_DEFINE_PROCESSOR_CLASS

const std::vector<TWebRequestProcessorClass>& AllProcessorClasses() {
// The comma belongs to the macro because the rows have no separators; a trailing one is legal in
// the initialiser.
#define KAVET_LIST_PROCESSOR_CLASS(Class, Parent) Class(),
  static const std::vector<TWebRequestProcessorClass> classes = {
      KAVET_WEB_REQUEST_PROCESSOR_CLASSES(KAVET_LIST_PROCESSOR_CLASS)};
#undef KAVET_LIST_PROCESSOR_CLASS
  return classes;
}

}  // namespace kavet::processor_classes
