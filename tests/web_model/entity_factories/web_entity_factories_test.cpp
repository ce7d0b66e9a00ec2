/*
 * Checks that the web factories build the right entity class for a type name, with the right
 * columns and nested objects. A helper turns a record into one line of text listing its columns
 * and, for object values, the held class, the relating field and whether the value dominates; the
 * tables of expected strings are compared with that. Further tests walk the nested objects of a
 * campaign form, reject unknown names and null factories, and check JSON output. The last ones pin
 * accessors whose names differ from their columns.
 */
#include "web_model/entity_factories/web_entity_factories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/records/record_exceptions.h"
#include "core/values/object_value.h"
#include "platform/rtl/exceptions.h"
#include "web_model/review_entities/review_entities.h"
#include "web_model/review_entities/review_entities_ext.h"

namespace kavet {
namespace {

// "Name" per plain column; "Name:Held@RelatingField" per object value, the
// held class in brackets for a collection and "!" after a dominated value.
std::string Describe(const TRecordBase& record) {
  // Object values are fields like any other, so one loop over the field indexes covers both kinds
  // in registration order.
  std::string text;
  for (int i = 0; i < record.FieldCount(); ++i) {
    if (i > 0) text += ',';
    text += record.FieldNames(i);
    // The cast gives null for a plain column, which then contributes just its name.
    const auto* object = dynamic_cast<const TObjectValue*>(record.Fields(i));
    if (!object) continue;
    // An object value stands for related data, not for a column of its own table, so it must not
    // be marked as persisted.
    EXPECT_FALSE(record.IsPersisted(i)) << record.FieldNames(i);
    // A collection names the class of the records it would create, so it can be described while
    // still empty. In the other branch the held object must exist, since its class name is read
    // directly.
    if (const auto* collection = dynamic_cast<const TEntityCollection*>(object->Value())) {
      text += ":[" + collection->EntityClassName() + "]";
    } else {
      text += ":" + object->Value()->ClassName();
    }
    text += "@" + object->RelatedFieldName() + (object->IsDominated() ? "!" : "");
  }
  return text;
}

// The described entities share these three leading columns, so the tables below list just what
// follows them.
const char* const kBase = "Id,Mts,Mu,";

// The relating field shows the direction of a link: a collection hangs on the record's own Id, as
// in "Elements:[...]@Id", while a single object is found through a key column, as in
// "AnswerScale:...@AnswerScaleId". A new column or a changed order in an entity has to be repeated
// here, and also in the extensions built on it.
TEST(WebEntityFactory, EveryTypeNameWithItsClassColumnsAndRelatedObjects) {
  const struct {
    const char* name;
    // Has to be a std::string, because kBase is a plain character pointer and two such pointers
    // cannot be added.
    std::string columns;
  } cases[] = {
      {"TAnswerScaleEntity", "Name,Name2,MaxScore,OwnerHREmpId"},
      {"TAnswerScaleElementEntity", "AnswerScaleId,Text,Score,Text2,Position,IsDefault"},
      {"TCategoryEntity",
       "TargetGroupId,Name,Name2,Description,Description2,IsRequired,MaxSkippedQuestions,"
       "ScoreCalculationType,ScoreWeight,MaxScore,ScorePrecision,PublishModeId,OwnerHREmpId"},
      {"TCategoryElementEntity",
       "Text,Text2,Description,Description2,AnswerType,AnswerScaleId,Position,IsRequired,"
       "PerfCategoryId,ElementTypeId,DisplayStyle,MaxScore,MaxValue,MinValue,MeasureType"},
      {"TFormsEntity", "Name,Name2,ScoreCalculationType,MaxScore,ScorePrecision,OwnerHREmpId"},
      {"TFormCategoryEntity", "FormId,CategoryId,Position"},
      {"TCampaignEntity", "Name,Name2"},
      {"TCampaignFormsEntity",
       "CampaignId,FormId,UnitId,TargetType,StartDate,EndDate,HasAnswersByAttested,WithSubUnits,"
       "PeriodStartDate,PeriodEndDate,ProcessType,AppealDays,AppealAnswerDays,AppealFormId,"
       "AppealAnswerFormId"},
      {"TEmpFormAnswersEntity",
       "EmpCampaignFormId,QuestionId,AnswerScaleElementId,FreeTextAnswer,NumberAnswer,"
       "OldAnswerScaleElementId,OldNumberAnswer"},
      {"TEntStructUnitEntity", "Name,Name2,ExtId,ParentIdx,ULevel,UIndex,Param"},
      {"TEmailMessageEntity",
       "DbId,SmtpSettingsId,SenderName,SenderEmail,Subject,Recipients,Body,Priority,Options,"
       "CreatedOn,Status,RetryCount,LastProcessedOn,AppId,Attachments"},
      {"TSelectionEntity", "Name,Name2,Kind,Description"},
      {"TEmployeeEntity",
       "FirstName,SecondName,ThirdName,OfficeNumber,Email,UnitIdx,AppDate,QuitDate,ProfId,"
       "DocDate,DocValidFromDate,ClassId,ProfName,FirstName2,SecondName2,ThirdName2,ProfName2,"
       "OfficePhone,UnitName,UnitName2"},
      {"TEmpCampaignFormsEntity",
       "CampaignFormId,EmpId,TargetEmpId,Score,Status,FormPurpose,OldScore,SubmitDate,AppealDate"},
      {"TEmpCampaignCategoriesEntity",
       "CategoryId,EmpCampaignFormId,Score,Completed,PublishStatus,OldScore"},
      {"TMaxScoreEntity", "ScoresSum,ElementCount,ScoreCalculationType,ScoreWeight,MaxScore"},
      {"TCampaignFormsSubscriptionsEntity", "CampaignFormId,HrEmpId"},
      {"TCampaignFormsControlManagersEntity", "CampaignFormId,ControlManagerId"},
      {"TFormsEntityExt1",
       "Name,Name2,ScoreCalculationType,MaxScore,ScorePrecision,OwnerHREmpId,"
       "Categories:[TFormCategoryEntityExt2]@Id"},
      {"TFormsEntityExt2",
       "Name,Name2,ScoreCalculationType,MaxScore,ScorePrecision,OwnerHREmpId,"
       "Categories:[TFormCategoryEntityExt3]@Id"},
      {"TAnswerScaleEntityExt1",
       "Name,Name2,MaxScore,OwnerHREmpId,Elements:[TAnswerScaleElementEntity]@Id"},
      {"TCategoryEntityExt1",
       "TargetGroupId,Name,Name2,Description,Description2,IsRequired,MaxSkippedQuestions,"
       "ScoreCalculationType,ScoreWeight,MaxScore,ScorePrecision,PublishModeId,OwnerHREmpId,"
       "CategoryElements:[TCategoryElementEntity]@Id"},
      {"TCategoryEntityExt2",
       "TargetGroupId,Name,Name2,Description,Description2,IsRequired,MaxSkippedQuestions,"
       "ScoreCalculationType,ScoreWeight,MaxScore,ScorePrecision,PublishModeId,OwnerHREmpId,"
       "CategoryElements:[TCategoryElementEntityExt1]@Id"},
      {"TCategoryElementEntityExt1",
       "Text,Text2,Description,Description2,AnswerType,AnswerScaleId,Position,IsRequired,"
       "PerfCategoryId,ElementTypeId,DisplayStyle,MaxScore,MaxValue,MinValue,MeasureType,"
       "AnswerScale:TAnswerScaleEntityExt1@AnswerScaleId"},
      {"TFormCategoryEntityExt1", "FormId,CategoryId,Position,Category:TCategoryEntity@CategoryId"},
      {"TFormCategoryEntityExt2",
       "FormId,CategoryId,Position,Category:TCategoryEntity@CategoryId!"},
      {"TFormCategoryEntityExt3",
       "FormId,CategoryId,Position,Category:TCategoryEntityExt2@CategoryId!"},
      {"TCampaignEntityExt1", "Name,Name2,CampaignForms:[TCampaignFormsEntity]@Id"},
  };
  TWebEntityFactory factory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TBaseEntity> entity = factory.CreateEntity(c.name);
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->ClassName(), c.name);
    EXPECT_EQ(Describe(*entity), kBase + c.columns);
    // Entities from this factory are keyed by "Id". The "Idx" variant needs a constructor
    // argument, as the test of renamed properties shows for employees.
    EXPECT_FALSE(entity->UseIdxField());
  }
}

// A relating field may also be a path: "CampaignForm.FormId" takes the form's id from the held
// campaign form, so Categories depends on another object value of the same record.
TEST(WebEntityFactory, CampaignAndEmployeeFormExtensions) {
  // The three campaign form extensions start with these same columns and the Campaign object, so
  // the cases differ just in what they append. Of the forms they hold, the main one is extended in
  // Ext3, while the two appeal forms stay plain.
  const std::string campaign_forms =
      "CampaignId,FormId,UnitId,TargetType,StartDate,EndDate,HasAnswersByAttested,WithSubUnits,"
      "PeriodStartDate,PeriodEndDate,ProcessType,AppealDays,AppealAnswerDays,AppealFormId,"
      "AppealAnswerFormId,Campaign:TCampaignEntity@CampaignId";
  const std::string emp_forms =
      "CampaignFormId,EmpId,TargetEmpId,Score,Status,FormPurpose,OldScore,SubmitDate,AppealDate";
  const struct {
    const char* name;
    std::string columns;
  } cases[] = {
      {"TCampaignFormsEntityExt1", campaign_forms},
      {"TCampaignFormsEntityExt2",
       campaign_forms + ",Form:TFormsEntity@FormId,AppealForm:TFormsEntity@AppealFormId,"
                        "AppealAnswerForm:TFormsEntity@AppealAnswerFormId"},
      {"TCampaignFormsEntityExt3",
       campaign_forms + ",Form:TFormsEntityExt2@FormId,AppealForm:TFormsEntity@AppealFormId,"
                        "AppealAnswerForm:TFormsEntity@AppealAnswerFormId"},
      {"TEmpCampaignFormsEntityExt1", emp_forms + ",Answers:[TEmpFormAnswersEntity]@Id"},
      {"TEmpCampaignFormsEntityExt2",
       emp_forms + ",CampaignForm:TCampaignFormsEntityExt3@CampaignFormId,"
                   "Categories:[TFormCategoryEntityExt1]@CampaignForm.FormId,"
                   "EmpCampaignCategories:[TEmpCampaignCategoriesEntity]@Id,"
                   "Employee:TEmployeeData@EmpId,TargetEmployee:TEmployeeData@TargetEmpId"},
      // No relating field: the value's own name and "Id".
      {"TEmpCampaignFormsEntityExt3",
       emp_forms + ",CampaignForm:TCampaignFormsEntityExt2@CampaignFormId,"
                   "Employee:TEmployeeData@EmpId,TargetEmployee:TEmployeeData@TargetEmpId"},
  };
  TWebEntityFactory factory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TBaseEntity> entity = factory.CreateEntity(c.name);
    EXPECT_EQ(entity->ClassName(), c.name);
    EXPECT_EQ(Describe(*entity), kBase + c.columns);
  }
}

// Follows the chain from campaign form to form, category link, category, element and answer scale.
// The casts are by reference, so a wrong class at any step throws std::bad_cast and fails the
// test.
TEST(WebEntityFactory, TheCampaignFormsFormHoldsAnExtendedFormWithCategories) {
  // The factory is a temporary that is gone after this statement, yet the collections below still
  // create records. Entities must therefore not keep a pointer to the factory object that made
  // them.
  auto entity = TWebEntityFactory().CreateEntity("TCampaignFormsEntityExt3");
  auto& campaign_form = dynamic_cast<TCampaignFormsEntityExt3&>(*entity);
  auto& form = dynamic_cast<TFormsEntityExt2&>(*campaign_form.Form()->Value());
  auto& categories = dynamic_cast<TEntityCollection&>(*form.Categories()->Value());
  EXPECT_EQ(categories.EntityClassName(), "TFormCategoryEntityExt3");
  // The nesting goes down to the answer scale's elements.
  auto category = categories.CreateEntityObject();
  auto& held = dynamic_cast<TCategoryEntityExt2&>(
      *dynamic_cast<TFormCategoryEntityExt3&>(*category).Category()->Value());
  auto& elements = dynamic_cast<TEntityCollection&>(*held.CategoryElements()->Value());
  auto element = elements.CreateEntityObject();
  auto& scale = dynamic_cast<TAnswerScaleEntityExt1&>(
      *dynamic_cast<TCategoryElementEntityExt1&>(*element).AnswerScale()->Value());
  EXPECT_EQ(dynamic_cast<TEntityCollection&>(*scale.Elements()->Value()).EntityClassName(),
            "TAnswerScaleElementEntity");
}

// Names are matched exactly. The four cases are wrong letter case, an extension number that does
// not exist, an empty name, and a real entity class that this factory does not serve. The message
// must quote the requested name unchanged, even when it is empty.
TEST(WebEntityFactory, UnknownOrWronglyCasedNamesRaise) {
  TWebEntityFactory factory;
  for (const char* name : {"tformsentity", "TFormsEntityExt4", "", "TEmpAbsDbEntity"}) {
    try {
      factory.CreateEntity(name);
      ADD_FAILURE() << name;
    } catch (const ERecordClassesException& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("TWebEntityFactory: invalid EntityType \"") + name + "\"");
    }
  }
}

// The JSON root is the collection's own class name, "TEntityCollection", and does not say what the
// records are; the name given to CreateCollection decides that.
TEST(WebEntityCollectionFactory, CollectionsMakeTheirRecordsByName) {
  auto collection = TWebEntityCollectionFactory().CreateCollection("TCampaignEntity");
  collection->LoadFromJson(
      R"({"TEntityCollection":[{"id":1,"name":"Есен 2024"},{"id":2,"name2":"Spring"}]})");
  ASSERT_EQ(collection->Count(), 2);
  auto& first = dynamic_cast<TCampaignEntity&>(*collection->Records(0));
  EXPECT_EQ(first.Name()->GetValue(), "Есен 2024");
  EXPECT_EQ(dynamic_cast<TCampaignEntity&>(*collection->Records(1)).Name2()->GetValue(), "Spring");
  // An unknown name is refused when the collection is created, not later when its first record is
  // needed.
  EXPECT_THROW(TWebEntityCollectionFactory().CreateCollection("TCampaign"),
               ERecordClassesException);
}

// Extended entities need the collection factory to build their nested collections, so a null one
// is refused in the constructor, with the parameter named in the message.
TEST(ExtendedEntities, AMissingCollectionFactoryRaises) {
  try {
    TFormsEntityExt1 entity(nullptr);
    // Reached only if the constructor accepted the null factory.
    ADD_FAILURE();
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_STREQ(e.what(), "Specified argument cannot be nil: ACollectionFactory");
  }
  EXPECT_THROW(TCampaignFormsEntityExt2(nullptr), rtl::EArgumentNilException);
}

// Domination replaces the record's own fields in the output: after loading, formId is gone and the
// category's object stands in its place. Code that reads this JSON therefore sees the category's
// id, 9, and not that of the link record.
TEST(ExtendedEntities, ADominatedCategoryIsTheRecordsWholeJson) {
  auto entity = TWebEntityFactory().CreateEntity("TFormCategoryEntityExt2");
  auto& form_category = dynamic_cast<TFormCategoryEntityExt2&>(*entity);
  form_category.FormId()->SetValue(3);
  auto& category = dynamic_cast<TCategoryEntity&>(*form_category.Category()->Value());
  category.Id()->SetValue(9);
  category.Name()->SetValue("Умения");
  // Until its data is loaded the held category has no value and is left out.
  EXPECT_EQ(entity->ToJson(), R"({"formId":3})");
  form_category.Category()->LoadData();
  EXPECT_EQ(entity->ToJson(), R"({"id":9,"name":"\u0423\u043C\u0435\u043D\u0438\u044F"})");
}

// The held employee is a wrapper around a plain data structure, not a record, and brings its own
// JSON format. It writes an unset quit date as null, while the records in the test above leave
// unset fields out.
TEST(ExtendedEntities, EmployeesAreWrittenByTheirOwnJson) {
  auto entity = TWebEntityFactory().CreateEntity("TEmpCampaignFormsEntityExt3");
  auto& form = dynamic_cast<TEmpCampaignFormsEntityExt3&>(*entity);
  auto& employee = dynamic_cast<TEmployeeDataObject&>(*form.Employee()->Value());
  employee.Data.FId = 5;
  // Asks the object value directly, so the result does not depend on LoadData having been called.
  const json::Value json = form.Employee()->ToJSON();
  EXPECT_EQ(json.At("id").AsInt(), 5);
  EXPECT_TRUE(json.At("quitDate").IsNull());
}

// These accessors return plain numbers instead of field objects, so a caller cannot tell an unset
// value from a stored 0. ScoreSum reads and writes the column ScoresSum, whose text form uses a
// decimal point.
TEST(MaxScoreEntity, UnsetValuesReadAsZero) {
  TMaxScoreEntity entity;
  EXPECT_EQ(entity.ScoreSum(), 0);
  EXPECT_EQ(entity.ElementCount(), 0);
  entity.SetScoreSum(7.5);
  entity.SetElementCount(3);
  EXPECT_EQ(entity.ScoreSum(), 7.5);
  EXPECT_EQ(entity.ElementCount(), 3);
  EXPECT_EQ(entity.FieldByName("ScoresSum")->AsString(), "7.5");
}

// The accessors and the columns have different names, and JSON follows the columns: Level() is
// filled from "uLevel" and AbsolutUnitIndex() from "param". Renaming an accessor is harmless to
// stored data, but renaming a column is not.
TEST(ReviewEntities, RenamedProperties) {
  TEntStructUnitEntity unit;
  unit.LoadFromJson(R"({"name":"ИТ","parentIdx":2,"uLevel":3,"param":40})");
  EXPECT_EQ(unit.UnitName1()->GetValue(), "ИТ");
  EXPECT_EQ(unit.ParentUnitId()->GetValue(), 2);
  EXPECT_EQ(unit.Level()->GetValue(), 3);
  EXPECT_EQ(unit.AbsolutUnitIndex()->GetValue(), 40);
  TCategoryElementEntity element;
  // The accessor's spelling differs from the column, which is DisplayStyle; lookups by name must
  // use the column.
  element.FisplayStyle()->SetValue(2);
  EXPECT_EQ(element.FieldByName("DisplayStyle")->AsString(), "2");
  // With true, the key column is called "Idx"; the same class made by the factory starts with
  // "Id".
  TEmployeeEntity employee(true);
  EXPECT_EQ(employee.FieldNames(0), "Idx");
  // UnitName1 maps to UnitName here but to Name in the unit entity above, so the mapping has to be
  // looked up per class.
  employee.UnitName1()->SetValue("ИТ");
  EXPECT_EQ(employee.FieldByName("UnitName")->AsString(), "ИТ");
}

}  // namespace
}  // namespace kavet
