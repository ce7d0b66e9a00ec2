#pragma once
// The conversion of the portal's document type numbers to the kinds of
// employee documents.

#include <cstdint>

#include "core/shared/shared_types.h"

namespace kavet {

struct TElectronicFileUtils {
  // 2, 3, 4 and 13 are contracts, 5 payslips, 6 certificates, 7 scanned sick
  // leaves, 14 scanned diplomas, 15 images, 16 other documents; any other
  // number raises rtl::Exception "Невалиден тип прикачен документ %d".
  static TExtDocTypes GetExtDocType(int32_t DocumentType);
};

// GetExtDocType of a number the client sent, as the ordinal that is stored;
// an unknown number raises EWebInputDataParseException with the same message.
int32_t ClientExtDocType(int32_t DocumentType);

}  // namespace kavet
