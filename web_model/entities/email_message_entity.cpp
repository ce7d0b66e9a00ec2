/*
 * Registers the columns of a queued message with the record base and names its calendar
 * attachments as they are added.
 */
#include "web_model/entities/email_message_entity.h"

#include "platform/rtl/format.h"
#include "web_model/entities/entity_fields.h"

namespace kavet {

using namespace entity_fields;

// The result is empty whether or not an item was stored; only the size of Items() shows the
// difference.
std::string TEmailAttachments::Add(const std::string& AValue) {
  if (AValue.empty()) return {};
  // The number is the item count before the append: the third file finds two items and becomes
  // KavetCalendar(2).ics.
  std::string name = FItems.empty()
                         ? std::string("KavetCalendar.ics")
                         : rtl::Format("KavetCalendar(%d).ics", static_cast<int>(FItems.size()));
  FItems.emplace_back(std::move(name), AValue);
  return {};
}

TEmailMessageEntity::TEmailMessageEntity() : TBaseEntity(false) {
  FDbId = Int(*this, "DbId");
  FSmtpSettingsId = Int(*this, "SmtpSettingsId");
  FSenderName = Text(*this, "SenderName");
  FSenderEmail = Text(*this, "SenderEmail");
  FSubject = Text(*this, "Subject");
  FRecipients = Text(*this, "Recipients");
  FBody = Text(*this, "Body");
  FPriority = Int(*this, "Priority");
  FOptions = Int(*this, "Options");
  FCreatedOn = Date(*this, "CreatedOn");
  FStatus = Int(*this, "Status");
  FRetryCount = Int(*this, "RetryCount");
  FLastProcessedOn = Date(*this, "LastProcessedOn");
  FAppId = Text(*this, "AppId");
  // Attachments has a value type of its own, so it is registered directly and not through the
  // entity_fields helpers.
  FAttachments = RegisterField<TEmailAttachments>("Attachments", 0);
}

}  // namespace kavet
