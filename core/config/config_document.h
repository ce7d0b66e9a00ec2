#pragma once
// The configuration file as an XML document: parsing it in the encoding its
// declaration names, and replacing it on disk without ever leaving a
// half-written file.

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/rtl/exceptions.h"

namespace kavet {

// Errors of the XML layer, passed on to the caller as they are.
RTL_DECLARE_EXCEPTION(EDOMParseError, rtl::Exception);

RTL_DECLARE_EXCEPTION(EXMLDocError, rtl::Exception);

// Parses the bytes of an XML file. A byte-order mark wins; otherwise the
// encoding named in the XML declaration is used (UTF-8 when none is named).
// Raises EDOMParseError for text that is not well-formed XML or an encoding
// that cannot be converted.
std::unique_ptr<pugi::xml_document> ParseXmlDocument(std::string_view Bytes);

// The document as UTF-8 text with its declaration, two spaces a level.
std::string XmlDocumentText(const pugi::xml_document& Document);

// Writes a temporary file in the folder of the real file (symbolic links
// followed), flushes it to disk and renames it over that file. An existing
// file keeps its mode and owner; a new one gets mode 0600. Raises
// rtl::EInOutError naming the file (also when the owner cannot be kept);
// the old file is then left as it was.
void ReplaceFileContent(const std::string& FileName, std::string_view Content);

}  // namespace kavet
