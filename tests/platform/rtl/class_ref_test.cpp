/*
 * Checks runtime class references against two small hierarchies: shapes that register through the
 * RTL macros, and a described pair that supplies its own names. Each test obtains a reference from
 * a type, from a hand-made meta object or as nil, then asks it for names, parents, instance checks
 * or new objects. The answers have to agree with those of live instances, because references and
 * objects lead to the same meta object. Identity is therefore a matter of address, and a name is
 * just text carried along.
 */
#include "platform/rtl/class_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace shapes {

// Root of the chain: its meta has no parent, which is where walks over ClassParent end. The pure
// virtual Corners keeps it abstract, so a reference to it can be compared and named but cannot
// create.
class TShape {
  RTL_ROOT_CLASS(TShape)
 public:
  virtual ~TShape() = default;
  virtual int Corners() const = 0;
};

// The middle link, concrete on purpose: it can be instantiated as an object that is a TShape but
// not a TSquare.
class TPolygon : public TShape {
  RTL_CLASS(TPolygon, TShape)
 public:
  int Corners() const override { return 0; }
};

class TSquare : public TPolygon {
  RTL_CLASS(TSquare, TPolygon)
 public:
  int Corners() const override { return 4; }
};

// A class described elsewhere (as the marshalled classes are): the reference
// takes its name from that description.
struct TDescription {
  std::string name;
  const std::string& ClassName() const { return name; }
};

// Uses none of the RTL macros. It offers its description twice: statically for a reference that
// has just the type, and virtually for a caller that holds an instance.
class TDescribedRoot {
 public:
  virtual ~TDescribedRoot() = default;
  static const TDescription& StaticClassInfo() {
    static const TDescription info{"TObject"};
    return info;
  }
  virtual const TDescription& ClassInfo() const { return StaticClassInfo(); }
};

class TDescribed : public TDescribedRoot {
 public:
  using Inherited = TDescribedRoot;
  // Hides the root's static function, which cannot be virtual. A derived class needs both this and
  // the ClassInfo override, or type and instance would report different names.
  static const TDescription& StaticClassInfo() {
    static const TDescription info{"TDescribedOnWire"};
    return info;
  }
  const TDescription& ClassInfo() const override { return StaticClassInfo(); }
};

}  // namespace shapes

namespace {

using shapes::TPolygon;
using shapes::TShape;
using shapes::TSquare;
using TShapeClass = rtl::TClassRef<TShape>;

TEST(ClassRefTest, NamesParentsAndInheritance) {
  const TShapeClass square = TShapeClass::Of<TSquare>();
  EXPECT_EQ(square.ClassName(), "TSquare");
  // ASSERT, because the next lines dereference this parent and would crash on null.
  ASSERT_NE(square.ClassParent(), nullptr);
  EXPECT_EQ(square.ClassParent()->ClassName(), "TPolygon");
  EXPECT_EQ(square.ClassParent()->ClassParent()->ClassName(), "TShape");
  EXPECT_EQ(square.ClassParent()->ClassParent()->ClassParent(), nullptr);

  EXPECT_TRUE(square.InheritsFrom(TShapeClass::Of<TPolygon>()));
  EXPECT_TRUE(square.InheritsFrom(square));
  // Inheritance runs one way: a class inherits from itself and its ancestors, never from a
  // descendant.
  EXPECT_FALSE(TShapeClass::Of<TPolygon>().InheritsFrom(square));

  // An instance reports the class of its most derived declaration.
  TSquare object;
  const TShape& as_shape = object;
  EXPECT_EQ(as_shape.ClassName(), "TSquare");
  EXPECT_TRUE(as_shape.InheritsFrom(rtl::ClassMetaOf<TPolygon>()));
  // Compares addresses, not contents: the object and the reference must share one meta object,
  // which the identity tests below depend on.
  EXPECT_EQ(&as_shape.ClassType(), square.Meta());
}

TEST(ClassRefTest, CreatesThroughTheReferenceAndChecksInstances) {
  // The new object is owned through a TShape pointer, so the virtual destructor of TShape is what
  // makes deleting a TSquare here well defined.
  std::unique_ptr<TShape> made = TShapeClass::Of<TSquare>().Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Corners(), 4);
  EXPECT_EQ(made->ClassName(), "TSquare");

  EXPECT_TRUE(TShapeClass::Of<TPolygon>().IsInstance(*made));
  EXPECT_TRUE(TShapeClass::Of<TSquare>().IsInstance(*made));
  TPolygon polygon;
  EXPECT_FALSE(TShapeClass::Of<TSquare>().IsInstance(polygon));

  // Abstract classes, declared-only classes and nil create nothing.
  const TShapeClass abstract = TShapeClass::Of<TShape>();
  EXPECT_FALSE(abstract.CanCreate());
  try {
    abstract.Create();
    // Reached when Create returns normally. The explicit try block is used because the message is
    // checked too, which EXPECT_THROW cannot do.
    ADD_FAILURE() << "no error";
  } catch (const rtl::EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot create an instance of class \"TShape\"");
  }
  EXPECT_THROW(TShapeClass().Create(), rtl::EInvalidOperation);
}

TEST(ClassRefTest, NilAndDeclaredClasses) {
  const TShapeClass nil;
  EXPECT_TRUE(nil.IsNil());
  EXPECT_FALSE(nil);
  EXPECT_EQ(nil.ClassName(), "nil");
  // Questions put to nil get a plain false instead of an exception; creating is the operation that
  // throws.
  EXPECT_FALSE(nil.InheritsFrom(rtl::ClassMetaOf<TShape>()));
  EXPECT_FALSE(nil.IsInstance(TSquare()));

  // Static, so the meta object outlives the references made from it. It names a parent but has no
  // C++ type behind it, hence nothing to construct.
  static const rtl::TClassMeta triangle("TTriangle", &rtl::ClassMetaOf<TPolygon>());
  const TShapeClass declared = TShapeClass::Declared(triangle);
  EXPECT_EQ(declared.ClassName(), "TTriangle");
  EXPECT_TRUE(declared.InheritsFrom(TShapeClass::Of<TShape>()));
  EXPECT_FALSE(declared.CanCreate());
  // TSquare and TTriangle are siblings under TPolygon, so sharing a parent is not enough to be an
  // instance.
  EXPECT_FALSE(declared.IsInstance(TSquare()));
  EXPECT_THROW(declared.Create(), rtl::EInvalidOperation);
}

TEST(ClassRefTest, ComparesByIdentityNotByName) {
  EXPECT_EQ(TShapeClass::Of<TSquare>(), TShapeClass::Of<TSquare>());
  EXPECT_NE(TShapeClass::Of<TSquare>(), TShapeClass::Of<TPolygon>());

  // A second class that happens to carry the same name is another key.
  static const rtl::TClassMeta impostor("TSquare", &rtl::ClassMetaOf<TPolygon>());
  EXPECT_NE(TShapeClass::Declared(impostor), TShapeClass::Of<TSquare>());

  std::unordered_map<TShapeClass, int> table;
  table[TShapeClass::Of<TSquare>()] = 1;
  table[TShapeClass::Declared(impostor)] = 2;
  table[TShapeClass()] = 3;
  // Three keys remain apart: the real TSquare, its namesake with the same parent, and nil, which
  // is a valid key as well.
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table.at(TShapeClass::Of<TSquare>()), 1);
  EXPECT_EQ(table.count(TShapeClass::Of<TPolygon>()), 0u);
}

TEST(ClassRefTest, DescribedClassTakesItsNameFromItsDescription) {
  using TDescribedClass = rtl::TClassRef<shapes::TDescribedRoot>;
  const TDescribedClass described = TDescribedClass::Of<shapes::TDescribed>();
  EXPECT_EQ(described.ClassName(), "TDescribedOnWire");
  ASSERT_NE(described.ClassParent(), nullptr);
  EXPECT_EQ(described.ClassParent()->ClassName(), "TObject");
  // ClassInfo is virtual, so this name proves that a TDescribed was built and not its root.
  EXPECT_EQ(described.Create()->ClassInfo().ClassName(), "TDescribedOnWire");
}

}  // namespace
