#include "platform/web/web_module.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/rtl/exceptions.h"

namespace web {
namespace {

// An action that writes its own name as the answer.
TWebActionItem Named(const char* name, const char* pattern, TMethodType type,
                     bool is_default = false) {
  return {name, pattern, type, is_default,
          [name](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
            response.Content = name;
          }};
}

std::string Dispatch(const TWebModule& module, const char* method, const char* path) {
  TWebResponse response;
  if (!module.DispatchRequest(TWebRequest(method, path, {}, {}), response)) return "(unhandled)";
  return response.Content;
}

TEST(WebModule, FirstMatchInTableOrderWinsAndUnmatchedGoToTheDefault) {
  TWebModule module;
  module.AddAction(Named("default", "/", TMethodType::mtAny, true));
  module.AddAction(Named("basedata", "/employees/*/basedata", TMethodType::mtGet));
  module.AddAction(Named("employee", "/employees/*", TMethodType::mtGet));
  module.AddAction(Named("emails", "/emails/*", TMethodType::mtAny));
  module.AddAction(Named("login", "/login", TMethodType::mtPost));
  module.AddAction(Named("basedata-late", "/employees/*/basedata", TMethodType::mtAny));

  struct Case {
    const char* method;
    const char* path;
    const char* action;
  } cases[] = {
      {"GET", "/employees/17/basedata", "basedata"},
      {"GET", "/employees/17/unknown", "employee"},
      {"DELETE", "/employees/17", "default"},  // the route's method does not fit
      {"PUT", "/employees/17/basedata", "basedata-late"},
      {"DELETE", "/emails/4", "emails"},
      {"PATCH", "/emails/4", "emails"},
      {"OPTIONS", "/emails/4", "emails"},
      {"POST", "/LOGIN", "login"},
      {"GET", "/login", "default"},
      {"GET", "/", "default"},
      {"GET", "/nowhere", "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dispatch(module, c.method, c.path), c.action) << c.method << " " << c.path;
  }
}

TEST(WebModule, AnActionThatDeclinesPassesTheRequestOn) {
  TWebModule module;
  int default_runs = 0;
  module.AddAction({"default", "/", TMethodType::mtAny, true,
                    [&](const TWebModule&, const TWebRequest&, TWebResponse& r, bool&) {
                      ++default_runs;
                      r.Content = "default";
                    }});
  module.AddAction({"declines", "/x", TMethodType::mtAny, false,
                    [](const TWebModule&, const TWebRequest&, TWebResponse&, bool& handled) {
                      handled = false;
                    }});
  module.AddAction(Named("next", "/*", TMethodType::mtAny));
  EXPECT_EQ(Dispatch(module, "GET", "/x"), "next");

  TWebModule declining_default;
  declining_default.AddAction(
      {"default", "/", TMethodType::mtAny, true,
       [&](const TWebModule&, const TWebRequest&, TWebResponse&, bool& handled) {
         ++default_runs;
         handled = false;
       }});
  EXPECT_EQ(Dispatch(declining_default, "GET", "/"), "(unhandled)");
  EXPECT_EQ(default_runs, 1);  // matched in the table, not run a second time

  TWebModule without_default;
  without_default.AddAction(Named("only", "/only", TMethodType::mtAny));
  EXPECT_EQ(Dispatch(without_default, "GET", "/other"), "(unhandled)");
}

TEST(WebModule, AnEscapingExceptionIsLoggedAndAnsweredWithABare500) {
  struct Case {
    std::function<void()> raise;
    const char* message;
  } cases[] = {
      {[] { throw rtl::EConvertError("'x' is not a valid integer value"); },
       "'x' is not a valid integer value"},
      {[] { throw std::runtime_error("boom"); }, "boom"},
      {[] { throw 42; }, "Unknown exception"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    TWebModule module;
    module.SetLogProc([&](const std::string& line) { log.push_back(line); });
    module.AddAction({"throws", "/throws", TMethodType::mtAny, false,
                      [&](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                        response.StatusCode = 201;
                        response.ContentType = "application/json";
                        response.Content = "{\"partial\":true}";
                        response.SetCustomHeader("X-Partial", "1");
                        c.raise();
                      }});
    TWebResponse response;
    EXPECT_TRUE(module.DispatchRequest(TWebRequest("GET", "/throws", {}, {}), response));
    EXPECT_EQ(response.StatusCode, 500);
    EXPECT_EQ(response.Content, "");
    EXPECT_EQ(response.ContentType, "");
    EXPECT_TRUE(response.CustomHeaders.empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "*Exception in thread " + std::to_string(CurrentThreadId()) + ": " + c.message);
  }
}

TEST(WebModule, ExceptionWithoutALogOrFromTheLogStillGives500) {
  TWebModule module;
  module.AddAction({"throws", "/", TMethodType::mtAny, true,
                    [](const TWebModule&, const TWebRequest&, TWebResponse&, bool&) {
                      throw std::runtime_error("boom");
                    }});
  TWebResponse response;
  module.DispatchRequest(TWebRequest("GET", "/", {}, {}), response);
  EXPECT_EQ(response.StatusCode, 500);

  module.SetLogProc([](const std::string&) { throw std::runtime_error("disk full"); });
  TWebResponse again;
  module.DispatchRequest(TWebRequest("GET", "/", {}, {}), again);
  EXPECT_EQ(again.StatusCode, 500);
}

}  // namespace
}  // namespace web
