/*
 * Pins the numeric values of the shared enumerations and the behaviour of the small shared types.
 */
#include "core/shared/shared_types.h"

#include <gtest/gtest.h>

namespace kavet {
namespace {

TEST(SharedTypes, EnumerationsKeepTheirOrdinals) {
  // Sets of these travel as integers (bit n is value n).
  EXPECT_EQ(atFees, 9);
  EXPECT_EQ(watPerformance, 2);
  EXPECT_EQ(catHonorari, 3);
  EXPECT_EQ(exdOther, 6);
  EXPECT_EQ(eaoNoManager, 4);
  EXPECT_EQ(arvoAllowMultiReplacemnt, 5);
  EXPECT_EQ(arveInvalidPlannedYear, 14);
  EXPECT_EQ(eiOfficeNo, 2);
  EXPECT_EQ(asRefusedByEmployee, 15);
  EXPECT_EQ(uecForm, 4);
  EXPECT_EQ(sizeof(TEmpAbsStatus), 1u);
}

TEST(SharedTypes, PairsSerialDataAndExceptions) {
  const TIdNamePair pair = TIdNamePair::Define(7, "База");
  EXPECT_EQ(pair.Id, 7);
  EXPECT_EQ(pair.Name, "База");

  TSerialNumData source;
  source.SetValue(42);
  source.SetStrValue("0042");
  TSerialNumData copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Value(), 42);
  EXPECT_EQ(copy.StrValue(), "0042");

  try {
    throw EKavetWebMethodException("failed");
  } catch (const rtl::Exception& e) {
    // The exception is caught by its base type, so the name must come from the object actually
    // thrown.
    EXPECT_STREQ(e.ClassName(), "EKavetWebMethodException");
    EXPECT_EQ(e.Message(), "failed");
  }
  EXPECT_STREQ(rtl::ExceptionClassName(EInitNotInvokedException("x")), "EInitNotInvokedException");

  bool seen = true;
  // The delegate captures by reference, so the call can change the local flag from true to false.
  TProcessMessagesDelegate wait = [&seen](bool value) { seen = value; };
  wait(false);
  EXPECT_FALSE(seen);
}

}  // namespace
}  // namespace kavet
