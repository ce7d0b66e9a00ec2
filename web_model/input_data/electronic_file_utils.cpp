#include "web_model/input_data/electronic_file_utils.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "web_model/input_data/input_data_exceptions.h"

namespace kavet {

TExtDocTypes TElectronicFileUtils::GetExtDocType(int32_t DocumentType) {
  switch (DocumentType) {
    case 2:
    case 3:
    case 4:
    case 13:
      return exdContract;
    case 5:
      return exdFish;
    case 6:
      return exdCertificate;
    case 7:
      return exdScannedSick;
    case 14:
      return exdScannedDiploma;
    case 15:
      return exdImage;
    case 16:
      return exdOther;
    default:
      throw rtl::Exception(rtl::Format("Невалиден тип прикачен документ %d", DocumentType));
  }
}

int32_t ClientExtDocType(int32_t DocumentType) {
  return ReadClientInput([DocumentType] {
    return static_cast<int32_t>(TElectronicFileUtils::GetExtDocType(DocumentType));
  });
}

}  // namespace kavet
