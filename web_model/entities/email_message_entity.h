/*
 * Models a queued message as a record whose columns are value objects. The constructor registers
 * each column by name and keeps the pointer it gets back, which the accessors then hand out.
 * Attachments are one such column, holding a list of name and content pairs that grows through
 * Add.
 */
#pragma once
// An e-mail message that the application server keeps in its queue, with its
// calendar attachments.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records/base_entity.h"
#include "core/values/datetime_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"

namespace kavet {

// Pairs of file name and content.
class TEmailAttachments : public TArrayValueBase {
 public:
  using TItem = std::pair<std::string, std::string>;

  std::string ClassName() const override { return "TEmailAttachments"; }

  // An empty content adds nothing; the files are named KavetCalendar.ics,
  // KavetCalendar(1).ics, KavetCalendar(2).ics, ... Returns an empty text.
  std::string Add(const std::string& AValue) override;
  // This is the live list, not a copy: a later Add can move the items and invalidate references
  // and iterators taken from it.
  const std::vector<TItem>& Items() const { return FItems; }

 private:
  // Only Add changes the list, and it only appends. The names are built from the list's size, so
  // removing items would let a name occur twice.
  std::vector<TItem> FItems;
};

class TEmailMessageEntity : public TBaseEntity {
 public:
  TEmailMessageEntity();

  std::string ClassName() const override { return "TEmailMessageEntity"; }
  // Gives a new, blank message of the same type; nothing is copied from this one.
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmailMessageEntity>();
  }

  TIntValue* DbId() const { return FDbId; }
  TIntValue* SmtpSettingsId() const { return FSmtpSettingsId; }
  TStringValue* SenderName() const { return FSenderName; }
  TStringValue* SenderEmail() const { return FSenderEmail; }
  TStringValue* Subject() const { return FSubject; }
  TStringValue* Recipients() const { return FRecipients; }
  TStringValue* Body() const { return FBody; }
  TIntValue* Priority() const { return FPriority; }
  TIntValue* Options() const { return FOptions; }
  TDateTimeValue* CreatedOn() const { return FCreatedOn; }
  TIntValue* Status() const { return FStatus; }
  TIntValue* RetryCount() const { return FRetryCount; }
  TDateTimeValue* LastProcessedOn() const { return FLastProcessedOn; }
  TStringValue* AppId() const { return FAppId; }
  TEmailAttachments* Attachments() const { return FAttachments; }

 private:
  // These pointers have no initialisers and are not deleted here. A new column needs its line in
  // the constructor too, or its accessor returns an indeterminate pointer.
  TIntValue* FDbId;
  TIntValue* FSmtpSettingsId;
  TStringValue* FSenderName;
  TStringValue* FSenderEmail;
  TStringValue* FSubject;
  TStringValue* FBody;
  TStringValue* FRecipients;
  TIntValue* FPriority;
  TIntValue* FOptions;
  TDateTimeValue* FCreatedOn;
  TIntValue* FStatus;
  TIntValue* FRetryCount;
  TDateTimeValue* FLastProcessedOn;
  TStringValue* FAppId;
  TEmailAttachments* FAttachments;
};

}  // namespace kavet
