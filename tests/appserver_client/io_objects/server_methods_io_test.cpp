// The roots of the server-method objects, the array wrapper and the login
// record in their wire form.

#include <gtest/gtest.h>

#include <sstream>

#include "appserver_client/io_objects/array_wrapper.h"
#include "appserver_client/io_objects/login_data.h"
#include "appserver_client/io_objects/server_methods_io.h"
#include "platform/json/json_parser.h"

namespace kavet {
namespace {

// A descendant that copies from its own class, as the travelling classes do.
class TCopyableOutput : public TServerMethodOutputDataBase {
  DBX_CLASS(TCopyableOutput, TServerMethodOutputDataBase)
 public:
  void CopyFrom(const TServerMethodsIOBase* ASource) override {
    // The cast gives null both for a null source and for an object of another class, so both cases
    // fall through to the base, which raises the error. Handling just the matching class here
    // keeps the messages in one place.
    if (auto* same = dynamic_cast<const TCopyableOutput*>(ASource)) {
      FValue = same->FValue;
      return;
    }
    TServerMethodsIOBase::CopyFrom(ASource);
  }
  int32_t FValue = 0;
};
DBX_DEFINE_CLASS(TCopyableOutput, "", DBX_FIELD(FValue))

std::string MessageOf(const std::function<void()>& action) {
  // Narrow on purpose: an exception of another type is not turned into text but fails the calling
  // test.
  try {
    action();
  } catch (const EServerMethodIOException& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// The messages name the class of the actual object, even though the operation is implemented in a
// base: an output reports TCopyableOutput, an input its own class. A missing stream is reported as
// nil, while the std::stringstream passed here is reported as TMemoryStream.
TEST(ServerMethodsIOTest, UnsupportedOperationsSayWhat) {
  TServerMethodInputDataBase input;
  TCopyableOutput output;
  std::stringstream stream;
  EXPECT_EQ(MessageOf([&] { input.CopyFrom(nullptr); }),
            "Cannot copy a nil to TServerMethodInputDataBase!");
  EXPECT_EQ(MessageOf([&] { output.CopyFrom(nullptr); }), "Cannot copy a nil to TCopyableOutput!");
  EXPECT_EQ(MessageOf([&] { output.CopyFrom(&input); }),
            "Cannot copy a TServerMethodInputDataBase to TCopyableOutput!");
  EXPECT_EQ(MessageOf([&] { input.CopyTo(nullptr); }),
            "Cannot copy a TServerMethodInputDataBase to nil!");
  EXPECT_EQ(MessageOf([&] { input.LoadFromStream(nullptr, true); }),
            "Cannot transfer TServerMethodInputDataBase from nil");
  EXPECT_EQ(MessageOf([&] { output.LoadFromStream(&stream, false); }),
            "Cannot transfer TCopyableOutput from TMemoryStream");
  EXPECT_EQ(MessageOf([&] { output.SaveToStream(&stream); }),
            "Cannot transfer TCopyableOutput to TMemoryStream");
  // Creating from a stream has no object to ask for its name, so the message must get the class
  // from the template argument.
  EXPECT_EQ(MessageOf([&] { TServerMethodsIOBase::CreateFromStream<TCopyableOutput>(&stream); }),
            "TCopyableOutput does not implement constructor method Create(AStream)!");
}

TEST(ServerMethodsIOTest, CopyFromASourceOfItsOwnClass) {
  TCopyableOutput source;
  source.FValue = 42;
  TCopyableOutput target;
  target.CopyFrom(&source);
  EXPECT_EQ(target.FValue, 42);
}

TEST(ArrayWrapperTest, TravelsAsItsWireForm) {
  TIntegerArrayWrapper wrapper({1, 2, 3});
  // The marshalled value is fed straight back to the unmarshaller, without going through text, so
  // this covers the conversion of objects and not the parser.
  json::Value marshalled = dbx::TJSONMarshal().Marshal(wrapper);
  EXPECT_EQ(marshalled.ToJSON(), R"({"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,)"
                                 R"("fields":{"FArray":[1,2,3]}})");
  std::unique_ptr<TIntegerArrayWrapper> back =
      dbx::TJSONUnMarshal().UnmarshalAs<TIntegerArrayWrapper>(marshalled);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ToArray(), (std::vector<int32_t>{1, 2, 3}));
}

TEST(ArrayWrapperTest, LengthElementsAndBounds) {
  TIntegerArrayWrapper empty(std::vector<int32_t>{});
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_TRUE(empty.ToArray().empty());

  TIntegerArrayWrapper wrapper({5, 6, 7});
  // Shrinking cuts from the end, so 5, 6, 7 becomes 5, 6. Growing to 4 afterwards appends zeros,
  // and the 7 that was cut does not come back.
  wrapper.SetLength(2);
  EXPECT_EQ(wrapper.ToArray(), (std::vector<int32_t>{5, 6}));
  wrapper.SetLength(4);
  EXPECT_EQ(wrapper.ToArray(), (std::vector<int32_t>{5, 6, 0, 0}));
  wrapper.SetElement(3, 9);
  EXPECT_EQ(wrapper.GetElement(3), 9);
  // With a length of 4 the valid indexes are 0 to 3, so 4 is the first one refused. Writing there
  // raises as well and does not extend the array.
  EXPECT_THROW(wrapper.GetElement(4), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(wrapper.SetElement(4, 1), rtl::EArgumentOutOfRangeException);
  wrapper.Clear();
  EXPECT_EQ(wrapper.Count(), 0u);
}

TEST(LoginDataTest, TravelsWithEveryFieldAndEnumerationNames) {
  TLoginData login;
  login.FUserName = "web";
  login.FUserPwd = "secret";
  login.FAppType = atWebAssets;
  login.FClientType = catKadri;
  json::Value marshalled = dbx::TJSONMarshal().Marshal(login);
  // Fields that were never set are written with their defaults, so the receiver gets the full
  // record. The two enumerations travel by name, unlike FDbmsType, which is a number.
  EXPECT_EQ(marshalled.ToJSON(),
            R"({"type":"KavetDSCommon.TLoginData","id":1,"fields":{"FWinUser":"",)"
            R"("FUserName":"web","FUserPwd":"secret","FUserId":0,"FDbmsType":0,"FClientId":0,)"
            R"("FAppType":"atWebAssets","FClientType":"catKadri"}})");
  // Reading is more lenient than writing: an object with just two of the fields is accepted.
  auto back = dbx::TJSONUnMarshal().UnmarshalAs<TLoginData>(
      json::Parse(R"({"type":"KavetDSCommon.TLoginData","id":1,"fields":{"FUserId":12,)"
                  R"("FAppType":"atWebDesk"}})"));
  EXPECT_EQ(back->FUserId, 12);
  EXPECT_EQ(back->FAppType, atWebDesk);
  // An enumeration name that the reader does not accept raises a conversion error instead of
  // leaving the default in place, so a bad application type cannot pass unnoticed.
  EXPECT_THROW(dbx::TJSONUnMarshal().UnmarshalAs<TLoginData>(json::Parse(
                   R"({"type":"KavetDSCommon.TLoginData","id":1,"fields":{"FAppType":"atNone"}})")),
               dbx::EConversionError);
}

}  // namespace
}  // namespace kavet
