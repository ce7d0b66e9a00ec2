// The methods a client calls while it connects: the channel number, the
// version check, the two logins, and the echo.

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

namespace {

constexpr const char* kLoginDataWireId = "KavetDSCommon.TLoginData";
constexpr const char* kLoginRefused = "Грешно потребителско име или парола!";

// "major.minor.release" as three numbers; nothing for other text.
std::optional<std::array<int, 3>> ParseVersion(const std::string& Text) {
  std::array<int, 3> parts{};
  const char* position = Text.data();
  const char* end = Text.data() + Text.size();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // std::from_chars skips no leading spaces and reports a number too large for int as an error,
    // so both kinds of text are refused.
    auto [next, error] = std::from_chars(position, end, parts[i]);
    // std::from_chars accepts a minus sign, so "-1.0.0" has to be refused by the sign test.
    if (error != std::errc() || parts[i] < 0) {
      return std::nullopt;
    }
    position = next;
    if (i + 1 < parts.size()) {
      // The end is tested before the character is read; "1.2" stops here for want of a second dot.
      if (position == end || *position != '.') {
        return std::nullopt;
      }
      ++position;
    }
  }
  if (position != end) {
    return std::nullopt;
  }
  return parts;
}

void GetChannelId(TSimContext&, dbx::TServerCall& Call) {
  Call.Out(0).SetInt32(static_cast<std::int32_t>(Call.Session().Id()));
}

void EchoString(TSimContext&, dbx::TServerCall& Call) {
  Call.Out(1).SetString(Call.In(0).GetString());
}

// Out 1: the reason of a refusal; result at 2.
void CheckVersion(TSimContext& Context, dbx::TServerCall& Call) {
  const std::string client_version = Call.In(0).GetString();
  const std::string minimum = Context.Store.Setting("min_client_version", "1.0.0");
  // A refusal set as a fault comes first and skips the comparison, so even a good version is
  // refused with that text.
  std::string refusal = Context.Faults.VersionRefusal();
  if (refusal.empty()) {
    auto version = ParseVersion(client_version);
    auto required = ParseVersion(minimum);
    if (!version) {
      // The parts are compared as numbers from left to right, so 1.10.0 is newer than 1.9.0, which
      // a comparison of the texts would get wrong.
      refusal = rtl::Format("Невалидна версия на клиента: \"%s\"", client_version);
    } else if (required && *version < *required) {
      refusal = rtl::Format("Версия %s на клиента не се поддържа; нужна е версия %s или по-нова.",
                            client_version, minimum);
    }
  }
  Call.Out(1).SetString(refusal);
  // An empty reason means accepted, so the two outputs cannot disagree.
  Call.Out(2).SetBoolean(refusal.empty());
}

void GetVersion(TSimContext& Context, dbx::TServerCall& Call) {
  Call.Out(0).SetString(Context.Store.Setting("server_version", "1.0.0"));
}

// LoginData at 0 (var), ErrorMessage at 1 (out), result at 2. The login
// object comes back filled with the user's ids, without the password.
void Login(TSimContext& Context, dbx::TServerCall& Call) {
  // A copy, because the fields are changed below and the object is then moved into the answer.
  json::Value login = MarshalledObject(Call, 0, kLoginDataWireId);
  const std::string user_name = FieldText(login, "FUserName");
  const std::string password = FieldText(login, "FUserPwd");
  std::string refusal = Context.Faults.LoginRefusal();
  std::optional<TSimUser> user;
  // With a refusal set as a fault the store is not asked at all and user stays empty.
  if (refusal.empty()) {
    user = Context.Store.Authenticate(user_name, password);
    if (!user) {
      // An unknown name and a wrong password give the same text.
      refusal = kLoginRefused;
    }
  }
  // Cleared before the object goes back, for a refused login as well as an accepted one.
  SetField(login, "FUserPwd", json::Value(""));
  // A refused login leaves the id fields as the client sent them.
  if (user) {
    SetField(login, "FUserId", json::Value(static_cast<long long>(user->UserId)));
    SetField(login, "FClientId", json::Value(static_cast<long long>(user->ClientId)));
    SetField(login, "FDbmsType", json::Value(static_cast<long long>(user->DbmsType)));
  }
  Call.Out(0).SetJSONValue(std::move(login));
  Call.Out(1).SetString(refusal);
  Call.Out(2).SetBoolean(refusal.empty());
}

}  // namespace

std::vector<TSimMethod> SessionMethods() {
  // Login stands under both server classes with one handler, so a change to it affects both kinds
  // of client.
  return {
      {"TKavetServerMethods.GetChannelId", &GetChannelId},
      {"TKavetServerMethods.EchoString", &EchoString},
      {"TKavetServerMethods.Login", &Login},
      {"TKavetServerWebModuleMethods.CheckVersion", &CheckVersion},
      {"TKavetServerWebModuleMethods.GetVersion", &GetVersion},
      {"TKavetServerWebModuleMethods.Login", &Login},
  };
}

}  // namespace appserver_sim
