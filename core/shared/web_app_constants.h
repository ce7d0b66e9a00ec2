#pragma once
// The application identifiers of the client applications and the names of
// the product families.

#include <string>
#include <string_view>

namespace kavet {

// Indexes 0 to 4: application identifiers, 36-character upper-case GUID texts
// without braces (2 the portal, 3 the possessions application, 4 the
// performance application). Each has a built-in value that the environment
// variable KAVET_APP_ID_<index> replaces when it holds a GUID text of that
// form. Indexes 5 to 9: product-family names. Any other index gives "".
std::string GetWebAppConstant(int Index);

// Whether the text is a GUID in the form of the application identifiers.
bool IsAppIdText(std::string_view text);

}  // namespace kavet
