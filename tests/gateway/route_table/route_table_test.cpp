/*
 * Checks the gateway's route table and the module that serves it. Two tests walk the table itself,
 * asking that its rows name known parsers and processors and that ids sit at the right places in
 * the path. A third builds the module's action list and sends it a made-up request per table row,
 * to learn which action answers first. The last dispatches one request through three modules that
 * differ just in their processor factory. The table's order matters throughout, because the first
 * matching action wins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/processor_base/web_request_processor_classes.h"
#include "gateway/route_table/route_table.h"
#include "gateway/route_table/web_module_main.h"
#include "platform/rtl/exceptions.h"
#include "tests/gateway/request_handler/log_capture.h"
#include "tests/gateway/request_handler/test_processors.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

namespace kavet {
namespace {

using testing_support::MethodTypeName;

std::vector<std::string> PathPieces(const std::string& path) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    pieces.push_back(path.substr(start, slash - start));
  }
  pieces.push_back(path.substr(start));
  return pieces;
}

TEST(RouteTableTest, EveryRowNamesAParserAndAProcessorThatExist) {
  const auto& routes = GetRouteTable();
  // The exact totals here and at the end make an added or dropped row show up, so a change to the
  // table has to update both numbers.
  EXPECT_EQ(routes.size(), 119u);
  const auto& processors = processor_classes::AllProcessorClasses();
  size_t rows = 0;
  for (const TRoute& route : routes) {
    SCOPED_TRACE(route.PathPattern);
    // The set starts afresh for each route: a method may recur in the table, but not within one
    // route.
    std::set<web::TMethodType> methods;
    for (const TRouteMethod& row : route.Methods) {
      SCOPED_TRACE(MethodTypeName(row.MethodType));
      ++rows;
      EXPECT_TRUE(methods.insert(row.MethodType).second) << "method listed twice";
      // A route bound to one method must hold exactly one row, for that same method. Only an mtAny
      // route may list several.
      if (route.MethodType != web::TMethodType::mtAny) {
        EXPECT_EQ(row.MethodType, route.MethodType);
        EXPECT_EQ(route.Methods.size(), 1u);
      }
      EXPECT_NO_THROW(
          GetWebMethodInputDataParserFactory().CreateObject(row.MethodType, row.InputDataClass));
      EXPECT_NE(std::find(processors.begin(), processors.end(), row.ProcessorClass),
                processors.end());
    }
  }
  EXPECT_EQ(rows, 180u);
}

TEST(RouteTableTest, RequiredPathIdsSitWhereThePatternHasAWildcard) {
  for (const TRoute& route : GetRouteTable()) {
    const auto pieces = PathPieces(route.PathPattern);
    // The bounds check makes a pattern that is too short count as having no wildcard, instead of
    // reading past its pieces.
    auto wildcard = [&](size_t index) { return index < pieces.size() && pieces[index] == "*"; };
    for (const TRouteMethod& row : route.Methods) {
      SCOPED_TRACE(route.PathPattern + " " + MethodTypeName(row.MethodType));
      if (!row.Options.Contains(hroIdInPath)) continue;
      // Deleting without an id answers 404 here; the id's own route follows.
      if (route.PathPattern == "/campaignformcontrolmanagers") continue;
      // A secondary id needs the first wildcard as well, since its place at index 4 comes after
      // the primary id's at index 2.
      if (row.Options.Contains(hasPrimaryId) || row.Options.Contains(hasSecondaryId)) {
        EXPECT_TRUE(wildcard(2));
      }
      if (row.Options.Contains(hasSecondaryId)) {
        EXPECT_TRUE(wildcard(4));
      }
    }
  }
}

TEST(RouteTableTest, NoRouteIsHiddenByAnEarlierOne) {
  const TWebModuleMain module(testing_support::SharedTestProcessorFactory());
  const auto& actions = module.Actions();
  // The module puts one default action ahead of the routes, so action N belongs to route N - 1.
  ASSERT_EQ(actions.size(), GetRouteTable().size() + 1);
  EXPECT_TRUE(actions.front().Default);
  for (size_t index = 1; index < actions.size(); ++index) {
    const TRoute& route = GetRouteTable()[index - 1];
    std::string path = route.PathPattern;
    std::replace(path.begin(), path.end(), '*', '7');
    for (const TRouteMethod& row : route.Methods) {
      SCOPED_TRACE(path + " " + MethodTypeName(row.MethodType));
      const web::TWebRequest request(MethodTypeName(row.MethodType), path, {}, "");
      // The search starts at the default action, so this also requires that Matches is false for
      // it; otherwise the index found would be 0.
      auto first = std::find_if(actions.begin(), actions.end(),
                                [&](const web::TWebActionItem& a) { return a.Matches(request); });
      EXPECT_EQ(first - actions.begin(), static_cast<ptrdiff_t>(index));
    }
  }
}

// The module creates its processors with the factory it was given, so
// modules with different processors can serve in one program.
TEST(WebModuleTest, EachModuleUsesTheProcessorFactoryItWasGiven) {
  testing_support::TLogCapture::Instance();  // no request line goes to a log file
  auto created = std::make_shared<testing_support::TTestProcessorFactory>();
  created->SetScript(processor_classes::TGetVersionProcessor(),
                     testing_support::TTestProcessor::Answer(201, true, false));
  auto unknown = std::make_shared<testing_support::TTestProcessorFactory>();
  unknown->Forget(processor_classes::TGetVersionProcessor());
  const TWebModuleMain echo_module(testing_support::SharedTestProcessorFactory());
  const TWebModuleMain created_module(created);
  const TWebModuleMain unknown_module(unknown);

  // The three modules get the same request, so a difference in status can come only from their
  // factories.
  const web::TWebRequest request("GET", "/version?dbAlias=1", {{"appId", "7"}}, "");
  auto status = [&](const TWebModuleMain& module) {
    web::TWebResponse response;
    module.DispatchRequest(request, response);
    return response.StatusCode;
  };
  EXPECT_EQ(status(echo_module), 200);
  EXPECT_EQ(status(created_module), 201);
  EXPECT_EQ(status(unknown_module), 500);  // the factory does not know the class

  EXPECT_THROW(TWebModuleMain(nullptr), rtl::EArgumentNilException);
}

}  // namespace
}  // namespace kavet
