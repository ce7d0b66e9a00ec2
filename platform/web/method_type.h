#pragma once
// The request methods the web module tells apart; the parsers and processors
// dispatch on them without knowing anything else of HTTP.

#include <string_view>

namespace web {

enum class TMethodType { mtAny, mtGet, mtPut, mtPost, mtDelete, mtHead, mtPatch, mtOther };

// "GET" -> mtGet, ...; methods are case-sensitive, an unknown one is mtOther.
TMethodType MethodTypeFromName(std::string_view method);

}  // namespace web
