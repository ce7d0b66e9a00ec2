/*
 * Checks the JSON form in which objects travel: a class describes its fields once, TJSONMarshal
 * follows that description to write "type", "id" and "fields", and TJSONUnMarshal makes the object
 * again from its type name. The classes in demo supply the shapes under test, among them
 * inheritance, records, owned objects, lists and a template. SampleOrder and kGolden are two views
 * of one object, so a change to either needs the same change in the other. Further tests cover
 * null, descendants, repeated field names, error texts and the class registry.
 */
#include <gtest/gtest.h>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_parser.h"

namespace demo {

enum class TColour { clRed, clGreen, clBlue };
// The element names are what travels, not the ordinals: clBlue is written as "clBlue". Renaming an
// element therefore changes the JSON.
RTL_ENUM_NAMES(TColour, clRed, clGreen, clBlue);

struct TPoint {
  std::int32_t X = 0;
  double Y = 0;
};
// A record travels as a bare array, so the order here is the only link between value and field:
// {3, 1.5} becomes [3,1.5]. Reading also insists on the length, and [1] is refused for this record
// of two fields.
DBX_RECORD(TPoint, DBX_FIELD(X), DBX_FIELD(Y))

class TItem : public dbx::TMarshalObject {
  DBX_CLASS(TItem, dbx::TMarshalObject)
 public:
  std::string FName;
};

class THeavyItem : public TItem {
  DBX_CLASS(THeavyItem, TItem)
 public:
  std::int64_t FWeight = 0;
};

class TBase : public dbx::TMarshalObject {
  DBX_CLASS(TBase, dbx::TMarshalObject)
 public:
  std::int32_t FId = 0;
  std::string FText;
};

class TOrder : public TBase {
  DBX_CLASS(TOrder, TBase)
 public:
  // FOwner exists from the start, which lets SampleOrder set FOwner->FName without making an owner
  // first; FNothing stays null to give the contrasting case.
  TOrder() : FOwner(std::make_unique<TItem>()) {}
  TColour FColour = TColour::clRed;
  TPoint FAt;
  std::vector<TPoint> FPath;
  std::unique_ptr<TItem> FOwner;  // owned, made by the constructor
  std::unique_ptr<TItem> FNothing;
  std::vector<std::unique_ptr<TItem>> FItems;
  std::vector<std::int32_t> FIds;
  std::optional<std::string> FNote;
  bool FFlag = false;
  double FWhen = 0;  // a date-time
  std::uint8_t FSmall = 0;
};

// Declares a field of the same name as its ancestor's.
class TShadow : public TBase {
  DBX_CLASS(TShadow, TBase)
 public:
  // Hides TBase::FId without replacing it: the object holds two separate integers, and the
  // ancestor's is reached only as TBase::FId.
  std::int32_t FId = 0;
};

// A generic class names itself.
template <typename T>
class TWrapper : public dbx::TMarshalObject {
 public:
  using Inherited = dbx::TMarshalObject;
  // Written by hand because the wire name carries a type argument that the class name alone does
  // not give. The name is a literal that does not follow T; the tests use it with std::int32_t.
  static const dbx::TClassInfo& StaticClassInfo() {
    return dbx::DeclareClass<TWrapper>("Demo.Common", "TWrapper<System.Integer>", [] {
      return dbx::TFieldList{dbx::Field("FArray", &TWrapper::FArray)};
    });
  }
  // Virtual, so that a call through a TMarshalObject reference reaches the description of the
  // object's real class.
  const dbx::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  std::vector<T> FArray;
};

// Each class lists only the fields it declares itself; those of its ancestors are written before
// them, as FId and FText come ahead of FColour in a TOrder. The order given here is the order in
// the JSON, and the first string joined to the class name makes the wire id, such as
// "Demo.Orders.TOrder". Reordering or renaming breaks the comparison with kGolden.
DBX_DEFINE_CLASS(TItem, "Demo.Items", DBX_FIELD(FName))
DBX_DEFINE_CLASS(THeavyItem, "Demo.Items", DBX_FIELD(FWeight))
DBX_DEFINE_CLASS(TBase, "Demo.Orders", DBX_FIELD(FId), DBX_FIELD(FText))
DBX_DEFINE_CLASS(TOrder, "Demo.Orders", DBX_FIELD(FColour), DBX_FIELD(FAt), DBX_FIELD(FPath),
                 DBX_FIELD(FOwner), DBX_FIELD(FNothing), DBX_FIELD(FItems), DBX_FIELD(FIds),
                 DBX_FIELD(FNote), DBX_FIELD(FFlag), DBX_FIELD(FWhen), DBX_FIELD(FSmall))
DBX_DEFINE_CLASS(TShadow, "Demo.Orders", DBX_FIELD(FId))

}  // namespace demo

namespace {

using demo::TOrder;

// Fills an order with values near the edges of the format: quotes and non-ASCII text, a negative
// number in a record, a descendant and a null inside a list. FNothing and FNote are left unset on
// purpose of the golden text, which expects null for both.
std::unique_ptr<TOrder> SampleOrder() {
  auto order = std::make_unique<TOrder>();
  order->FId = 7;
  order->FText = "Поръчка \"A\"";
  order->FColour = demo::TColour::clBlue;
  order->FAt = {3, 1.5};
  order->FPath = {{1, 0.25}, {-2, 2}};
  order->FOwner->FName = "owner";
  order->FItems.push_back(std::make_unique<demo::TItem>());
  order->FItems[0]->FName = "plain";
  auto heavy = std::make_unique<demo::THeavyItem>();
  heavy->FName = "heavy";
  // Larger than 4294967295, so a path that narrowed the number to 32 bits would change it.
  heavy->FWeight = 5000000000LL;
  order->FItems.push_back(std::move(heavy));
  order->FItems.push_back(nullptr);
  order->FIds = {1, 2, 3};
  order->FFlag = true;
  // The fraction .75 is exact in binary, so the value prints briefly and compares equal after the
  // round trip.
  order->FWhen = 45000.75;
  // The highest value the field can hold; one more is refused in MismatchesFailWithTheirPlace.
  order->FSmall = 255;
  return order;
}

// Ids are given in the order objects are met, an owner before what it owns: the order is 1, FOwner
// 2, then the two items 3 and 4. A null takes no id, since FNothing lies between 2 and 3 without
// leaving a gap. Records take none either. The comparison is by bytes, so spacing and member order
// count.
constexpr const char* kGolden =
    R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FId":7,"FText":"Поръчка \"A\"",)"
    R"("FColour":"clBlue","FAt":[3,1.5],"FPath":[[1,0.25],[-2,2]],)"
    R"("FOwner":{"type":"Demo.Items.TItem","id":2,"fields":{"FName":"owner"}},"FNothing":null,)"
    R"("FItems":[{"type":"Demo.Items.TItem","id":3,"fields":{"FName":"plain"}},)"
    R"({"type":"Demo.Items.THeavyItem","id":4,"fields":{"FName":"heavy","FWeight":5000000000}},null],)"
    R"("FIds":[1,2,3],"FNote":null,"FFlag":true,"FWhen":45000.75,"FSmall":255}})";

TEST(MarshalTest, WritesTheGoldenFormAndReadsItBack) {
  auto order = SampleOrder();
  EXPECT_EQ(dbx::TJSONMarshal().Marshal(*order).ToString(), kGolden);

  // Reads the constant, not the text just written, so an error made alike in writing and reading
  // cannot cancel itself out.
  auto back = dbx::TJSONUnMarshal().UnmarshalAs<TOrder>(json::Parse(kGolden));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FId, 7);
  EXPECT_EQ(back->FText, order->FText);
  EXPECT_EQ(back->FColour, demo::TColour::clBlue);
  EXPECT_EQ(back->FPath.size(), 2u);
  EXPECT_EQ(back->FPath[1].X, -2);
  EXPECT_EQ(back->FOwner->FName, "owner");
  EXPECT_EQ(back->FNothing, nullptr);
  ASSERT_EQ(back->FItems.size(), 3u);
  // The list is declared to hold TItem, so only the "type" member can have led to a THeavyItem;
  // the cast would give null if the declared element type had been created.
  auto* heavy = dynamic_cast<demo::THeavyItem*>(back->FItems[1].get());
  ASSERT_NE(heavy, nullptr);
  EXPECT_EQ(heavy->FWeight, 5000000000LL);
  EXPECT_EQ(back->FItems[2], nullptr);
  EXPECT_EQ(back->FIds, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_FALSE(back->FNote.has_value());
  EXPECT_DOUBLE_EQ(back->FWhen, 45000.75);
  // And the round trip gives the same bytes.
  EXPECT_EQ(dbx::TJSONMarshal().Marshal(*back).ToString(), kGolden);
}

TEST(MarshalTest, NilIsNullAndADescendantTravelsUnderItsOwnId) {
  EXPECT_TRUE(dbx::TJSONMarshal().Marshal(nullptr).IsNull());
  EXPECT_EQ(dbx::TJSONUnMarshal().Unmarshal(json::Value()), nullptr);

  demo::THeavyItem heavy;
  heavy.FName = "x";
  const dbx::TMarshalObject& as_base = heavy;
  EXPECT_EQ(dbx::TJSONMarshal().Marshal(as_base).ToString(),
            R"({"type":"Demo.Items.THeavyItem","id":1,"fields":{"FName":"x","FWeight":0}})");
  // Asking for TItem accepts any descendant: the object is made as the class named in the JSON and
  // then handed back as the requested ancestor.
  auto read = dbx::TJSONUnMarshal().UnmarshalAs<demo::TItem>(dbx::TJSONMarshal().Marshal(heavy));
  EXPECT_EQ(read->ClassName(), "THeavyItem");
  EXPECT_EQ(read->QualifiedClassName(), "Demo.Items.THeavyItem");
}

// The JSON object holds two members called "FId". They are matched by occurrence, the first to
// TBase and the second to TShadow, so the ancestor-first order matters in reading as well. A
// parser that merged equal names would lose the 1.
TEST(MarshalTest, FieldsOfTheSameNameMapInOrder) {
  demo::TShadow shadow;
  shadow.TBase::FId = 1;
  shadow.FId = 2;
  std::string text = dbx::TJSONMarshal().Marshal(shadow).ToString();
  EXPECT_EQ(text, R"({"type":"Demo.Orders.TShadow","id":1,"fields":{"FId":1,"FText":"","FId":2}})");
  auto back = dbx::TJSONUnMarshal().UnmarshalAs<demo::TShadow>(json::Parse(text));
  EXPECT_EQ(back->TBase::FId, 1);
  EXPECT_EQ(back->FId, 2);
}

TEST(MarshalTest, GenericClassWithItsOwnName) {
  demo::TWrapper<std::int32_t> wrapper;
  wrapper.FArray = {1, 2, 3};
  std::string text = dbx::TJSONMarshal().Marshal(wrapper).ToString();
  EXPECT_EQ(
      text,
      R"({"type":"Demo.Common.TWrapper<System.Integer>","id":1,"fields":{"FArray":[1,2,3]}})");
  auto back = dbx::TJSONUnMarshal().UnmarshalAs<demo::TWrapper<std::int32_t>>(json::Parse(text));
  EXPECT_EQ(back->FArray, (std::vector<std::int32_t>{1, 2, 3}));
  // A field left out keeps its default.
  auto empty = dbx::TJSONUnMarshal().UnmarshalAs<demo::TWrapper<std::int32_t>>(
      json::Parse(R"({"type":"Demo.Common.TWrapper<System.Integer>","id":1,"fields":{}})"));
  EXPECT_TRUE(empty->FArray.empty());
}

// Each text has one thing wrong, and the whole message is compared. The place is built up on the
// way down: "TOrder.FPath[1].Y" names the class, the field, the element counted from zero and the
// field of the record. Errors found before a class is known carry no class name.
TEST(MarshalTest, MismatchesFailWithTheirPlace) {
  struct TCase {
    const char* json;
    const char* message;
  };
  // The range rows go just one past the limit: 2147483648 for a 32-bit field and 256 for an 8-bit
  // one. In the FOwner row TBase is a known class, but not a TItem, so it fails on the type check
  // and not on the lookup.
  const TCase cases[] = {
      {R"({"type":"Demo.Nowhere.TGhost","id":1,"fields":{}})",
       "Cannot unmarshal: unknown type \"Demo.Nowhere.TGhost\""},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FUnknown":1}})",
       "Cannot unmarshal TOrder: no field \"FUnknown\""},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FId":"7"}})",
       "Cannot unmarshal TOrder.FId: expected a whole number, found string"},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FId":2147483648}})",
       "Cannot unmarshal TOrder.FId: 2147483648 is out of range -2147483648..2147483647"},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FSmall":256}})",
       "Cannot unmarshal TOrder.FSmall: 256 is out of range 0..255"},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FColour":"clPink"}})",
       "Cannot unmarshal TOrder.FColour: unknown element name \"clPink\""},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FAt":[1]}})",
       "Cannot unmarshal TOrder.FAt: a record of 2 fields, found an array of 1"},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FPath":[[1,2],[3,"x"]]}})",
       "Cannot unmarshal TOrder.FPath[1].Y: expected a number, found string"},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FOwner":{"type":"Demo.Orders.TBase","id":2,"fields":{}}}})",
       "Cannot unmarshal TOrder.FOwner: expected TItem, found TBase"},
      {R"({"type":"Demo.Orders.TOrder","id":1,"fields":{"FItems":[{"type":"Demo.Items.TItem","id":2,"ref":1}]}})",
       "Cannot unmarshal TOrder.FItems[0]: references to other objects (\"ref\") are not "
       "supported"},
      {R"({"type":"Demo.Orders.TOrder","id":1})",
       "Cannot unmarshal: member \"fields\" is missing or not an object"},
      {R"([1,2])", "Cannot unmarshal: expected an object, found array"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      dbx::TJSONUnMarshal().UnmarshalAs<TOrder>(json::Parse(c.json));
      // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the loop go
      // on to the remaining cases.
      ADD_FAILURE() << "no error";
    } catch (const dbx::EConversionError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A whole object of another class than asked for.
  EXPECT_THROW(dbx::TJSONUnMarshal().UnmarshalAs<TOrder>(
                   json::Parse(R"({"type":"Demo.Items.TItem","id":1,"fields":{}})")),
               dbx::EConversionError);
}

TEST(MarshalTest, ANumberWithoutJsonFormIsRefused) {
  TOrder order;
  // JSON has no notation for NaN, so writing must stop with an error that names the field instead
  // of producing text no parser would take.
  order.FWhen = std::numeric_limits<double>::quiet_NaN();
  try {
    dbx::TJSONMarshal().Marshal(order);
    ADD_FAILURE() << "no error";
  } catch (const dbx::EConversionError& e) {
    EXPECT_EQ(e.Message(),
              "Cannot marshal TOrder.FWhen: a number that is not finite has no JSON form");
  }
}

TEST(MarshalTest, RegistryFindsClassesByWireId) {
  ASSERT_NE(dbx::TClassRegistry::Find("Demo.Orders.TOrder"), nullptr);
  // Compares addresses: the registry must hand out the very description the class itself returns,
  // not an equal copy. The short name "TOrder" finds nothing, because the key includes the unit.
  EXPECT_EQ(dbx::TClassRegistry::Find("Demo.Orders.TOrder"), &TOrder::StaticClassInfo());
  EXPECT_EQ(dbx::TClassRegistry::Find("TOrder"), nullptr);
  EXPECT_TRUE(TOrder::StaticClassInfo().InheritsFrom(demo::TBase::StaticClassInfo()));
  EXPECT_FALSE(demo::TBase::StaticClassInfo().InheritsFrom(TOrder::StaticClassInfo()));
}

}  // namespace
