#pragma once
// What the document processors share: the refusal of a document that names
// another employee than the request's path, and the server's JSON text of
// a document list read into the list's collection.

#include <memory>
#include <string>

#include "web_model/input_data/eddosier_document.h"
#include "web_model/input_data/employee_document.h"

namespace kavet {

// Raises "Невалиден идентификатор на служител!" when the ids differ.
void CheckDocumentEmployee(int32_t DocumentEmpId, int32_t PathEmpId);

// The server's list text is one object whose "collection" holds the
// documents in their REST form (dates as ISO 8601 text in UTC). Anything but
// an object raises; an object without "collection" is an empty list.
std::unique_ptr<TEddosierDocumentsCollection> EddosierDocumentsFromJson(const std::string& Text);
std::unique_ptr<TEmployeesDocumentsCollection> EmployeeDocumentsFromJson(const std::string& Text);

}  // namespace kavet
