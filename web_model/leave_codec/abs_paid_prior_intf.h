#pragma once
// The paid prior-year leave codec: the 63-position scale of earlier leave
// years, position arrays and their text and packed forms, year lists and
// masks, and the code that holds postponed days.

#include <cstdint>
#include <string>
#include <vector>

#include "core/helpers/helper_exceptions.h"
#include "core/helpers/tagged_string_list.h"
#include "platform/rtl/datetime.h"

namespace kavet {

RTL_DECLARE_EXCEPTION(EAbsPaidPriorException, rtl::Exception);

// Entry 0 stands for the year in question; the full form has 63 entries.
using TPaidPriorPositions = std::vector<uint8_t>;

class IAbsPaidPrior {
 public:
  virtual ~IAbsPaidPrior() = default;

  virtual void InitPositions(TPaidPriorPositions& Positions) = 0;
  virtual void FillYearList(TTaggedStringList& List, uint16_t Year, bool Append) = 0;
  virtual void FillPaidLeaveYearList(TTaggedStringList& List, uint16_t Year, bool Append) = 0;
  virtual void FillYearMaskList(TTaggedStringList& List, uint16_t Year, bool Append) = 0;
  virtual std::string PositionsToText(const TPaidPriorPositions& Positions) = 0;
  virtual int32_t PackPositions(const TPaidPriorPositions& Positions) = 0;
  virtual std::string PositionsToYearsText(const TPaidPriorPositions& Positions,
                                           rtl::TDateTime Date) = 0;
  virtual void TextToPositions(const std::string& Text, TPaidPriorPositions& Positions) = 0;
  virtual void UnpackPositions(int32_t Value, TPaidPriorPositions& Positions) = 0;
  virtual void ExpandPositions(TPaidPriorPositions& Positions, uint8_t NewLength) = 0;
  virtual std::string NormalizePositionsText(const std::string& Text) = 0;
  virtual void DecodePostponedCode(int32_t Code, int32_t& Days, int32_t& YearPart) = 0;
  virtual int32_t GetDaysFromValue(int32_t Days, int32_t YearPart) = 0;
  virtual int32_t IndexToPosition(uint16_t Year, int32_t Index) = 0;
  virtual int32_t PositionToIndex(uint16_t Year, int32_t Position) = 0;
  virtual uint8_t GetPaidPriorYearCount(uint16_t Year, bool Limit) = 0;
  virtual void MaskToYears(uint16_t Year, std::vector<uint16_t>& Years, int64_t Mask) = 0;
  virtual int32_t GetPostponedDays(int32_t Code) = 0;
};

}  // namespace kavet
