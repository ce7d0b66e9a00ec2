/*
 * Callers reach the codec through its interface, and the container hands out a single shared
 * instance. Arrays are passed by reference and changed in place: InitPositions yields the 63
 * entries that TextToPositions and PositionsToText work on, while PackPositions and
 * UnpackPositions handle 4. New methods should keep to locals and the constant tables, since a
 * data member would be shared between threads.
 */
#pragma once
// The codec behind IAbsPaidPrior. It keeps no state, so one instance serves
// every thread.

#include "core/di/kavet_container.h"
#include "web_model/leave_codec/abs_paid_prior_intf.h"

namespace kavet {

class TAbsPaidPrior : public IAbsPaidPrior {
 public:
  void InitPositions(TPaidPriorPositions& Positions) override;
  void FillYearList(TTaggedStringList& List, uint16_t Year, bool Append) override;
  void FillPaidLeaveYearList(TTaggedStringList& List, uint16_t Year, bool Append) override;
  void FillYearMaskList(TTaggedStringList& List, uint16_t Year, bool Append) override;
  std::string PositionsToText(const TPaidPriorPositions& Positions) override;
  int32_t PackPositions(const TPaidPriorPositions& Positions) override;
  std::string PositionsToYearsText(const TPaidPriorPositions& Positions,
                                   rtl::TDateTime Date) override;
  void TextToPositions(const std::string& Text, TPaidPriorPositions& Positions) override;
  void UnpackPositions(int32_t Value, TPaidPriorPositions& Positions) override;
  // The way from a 4, 8 or 16-entry array to the full form; an array that already has 63 entries
  // is returned unchanged, whatever NewLength says.
  void ExpandPositions(TPaidPriorPositions& Positions, uint8_t NewLength) override;
  std::string NormalizePositionsText(const std::string& Text) override;
  void DecodePostponedCode(int32_t Code, int32_t& Days, int32_t& YearPart) override;
  int32_t GetDaysFromValue(int32_t Days, int32_t YearPart) override;
  int32_t IndexToPosition(uint16_t Year, int32_t Index) override;
  int32_t PositionToIndex(uint16_t Year, int32_t Position) override;
  uint8_t GetPaidPriorYearCount(uint16_t Year, bool Limit) override;
  void MaskToYears(uint16_t Year, std::vector<uint16_t>& Years, int64_t Mask) override;
  int32_t GetPostponedDays(int32_t Code) override;
};

// The service start's registration: one codec for the whole process.
void RegisterAbsPaidPrior(TKavetContainer& Container);

}  // namespace kavet
