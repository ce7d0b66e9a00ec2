/*
 * Exercises the input-data classes in memory, without marshalling them. Class references are
 * followed up their parent chain and used to create an object, which must be of the referenced
 * class. Setter calls on one object then show how the sub-unit level and the inclusion flag change
 * each other. Finally, newly constructed inputs are checked for the nested objects they must
 * already hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {
namespace {

// Collects names from the given class upwards, following ClassParent until it returns null. The
// starting class comes first and the root last; a null argument gives an empty list.
std::vector<std::string> ParentChain(const rtl::TClassMeta* meta) {
  std::vector<std::string> names;
  for (; meta != nullptr; meta = meta->ClassParent()) {
    names.push_back(meta->ClassName());
  }
  return names;
}

TEST(InputDataClassesTest, ClassReferencesCarryExactNamesAndParents) {
  const auto sub_units = TWebMethodBaseInputDataClass::Of<TGetSubUnitsInputData>();
  EXPECT_EQ(
      ParentChain(sub_units.Meta()),
      (std::vector<std::string>{"TGetSubUnitsInputData", "TGetEmployeesInUnitInputData",
                                "TGetEmployeesInputData", "TWebMethodEmpIdInputData",
                                "TWebMethodInputData", "TWebMethodBaseInputData", "TObject"}));
  // The employee-document input derives from the list input, not from the
  // get/delete input.
  const auto put = TWebMethodBaseInputDataClass::Of<TEmployeeDocumentPutInputData>();
  EXPECT_TRUE(
      put.InheritsFrom(TWebMethodBaseInputDataClass::Of<TEmployeeDocumentGetListInputData>()));
  EXPECT_FALSE(
      put.InheritsFrom(TWebMethodBaseInputDataClass::Of<TEmployeeDocumentGetDeleteInputData>()));

  // Created through the reference with the class's own constructor.
  std::unique_ptr<TWebMethodBaseInputData> made = sub_units.Create();
  // This has to stop the test on failure, because the cast further down relies on the object
  // really being a TGetSubUnitsInputData.
  ASSERT_NE(dynamic_cast<TGetSubUnitsInputData*>(made.get()), nullptr);
  EXPECT_EQ(made->ClassName(), "TGetSubUnitsInputData");
  EXPECT_EQ(made->QualifiedClassName(), "WebRequestInputDataClasses.TGetSubUnitsInputData");
  // The level comes from the inherited TGetEmployeesInUnitInputData part, so this also shows that
  // creation through the reference ran the inherited initialisation.
  EXPECT_EQ(static_cast<TGetSubUnitsInputData&>(*made).SubUnitsLevel(), -1);
}

// A level of -1 means that sub-units are not included. The link works both ways: after level 2,
// switching inclusion off puts the level back to -1, and after switching inclusion on, setting the
// level to -1 switches it off again. The order of the calls matters, as the later setter wins.
TEST(InputDataClassesTest, SubUnitsLevelAndInclusionStayInStep) {
  TGetEmployeesInUnitInputData input;
  EXPECT_EQ(input.SubUnitsLevel(), -1);
  EXPECT_FALSE(input.IncludeSubUnits());

  input.SetSubUnitsLevel(2);
  input.SetIncludeSubUnits(false);
  EXPECT_EQ(input.SubUnitsLevel(), -1);

  input.SetIncludeSubUnits(true);
  input.SetSubUnitsLevel(-1);
  EXPECT_FALSE(input.IncludeSubUnits());

  input.SetIncludeSubUnits(true);
  input.SetSubUnitsLevel(-2);  // only exactly -1 turns inclusion off
  EXPECT_TRUE(input.IncludeSubUnits());
  EXPECT_EQ(input.SubUnitsLevel(), -2);
}

TEST(InputDataClassesTest, ConstructorsMakeTheOwnedObjects) {
  // Each temporary lives until the end of its whole statement, so the owned object is still there
  // when its pointer is compared.
  EXPECT_NE(TEddosierDocumentPutInputData().FEddosierDocument, nullptr);
  EXPECT_TRUE(TEddosierDocumentPutInputData().FEddosierDocument->FIsSignable);
  // The log object owns a further object, FData, so two levels must be made by the constructor.
  // The outer pointer is followed before anything is compared.
  EXPECT_NE(TEddosierLogPostInputData().FEddosierLog->FData, nullptr);
  EXPECT_NE(TEmployeeDocumentPutInputData().FEmployeeDocument, nullptr);
  EXPECT_NE(TEDossierCloudSigningPutInputData().FCloudSigningRec, nullptr);
  EXPECT_NE(TLeaveRequestPutInputData().FLeaveRequest, nullptr);
  EXPECT_NE(TPostEmployeeAddFieldsInputData().FEmpAddField, nullptr);
  EXPECT_NE(TPutEmployeeAddFieldsInputData().FEmpAddField, nullptr);
  EXPECT_NE(TPostPerformanceReviewLogInputData().FPerformanceReviewLog->FData, nullptr);
  EXPECT_NE(TPutPostEmpHRRequestInputData().FEmpHRRequest, nullptr);

  const TPutListItemInputData list_item;
  ASSERT_NE(list_item.FItem, nullptr);
  // A new item's optional fields start without a value, which differs from holding an empty string
  // or zero.
  EXPECT_FALSE(list_item.FItem->FName2.has_value());
  EXPECT_FALSE(list_item.FItem->FValue.has_value());
  EXPECT_FALSE(list_item.FItem->FIntParam.has_value());
  EXPECT_FALSE(list_item.FItem->FExtId.has_value());
}

}  // namespace
}  // namespace kavet
