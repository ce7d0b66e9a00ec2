#pragma once
// The performance-review demo data: entities stored as the server's JSON
// text by type, id and parent, the review log, the review settings of each
// database. Made on first use in any store.
//
// Tests may set the store setting "review_fault" to make the review methods
// misbehave on purpose:
//   "refuse_save"    SavePerformanceReviewLog answers false
//   "null_answer"    SetFormsStatusUpdate answers null, the settings ""
//   "wrong_wire_id"  SetFormsStatusUpdate answers an object of another class
//   "corrupt_zlib"   entity lists and settings carry broken compressed data

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_value.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

void EnsureReviewDemoData(TSimStore& Store);

// The stored type of an entity type name: the extended names
// ("TCampaignEntityExt1") share the rows of their base ("TCampaignEntity").
std::string BaseEntityType(std::string_view EntityType);

struct TSimEntity {
  std::int64_t Id = 0;
  std::int64_t ParentId = 0;
  std::string Json;  // the entity's JSON text, "id" included
};

// The entities of a type in id order; with a parent, only its children.
std::vector<TSimEntity> ReviewEntities(TSimStore& Store, std::string_view EntityType,
                                       std::optional<std::int64_t> ParentId = std::nullopt);
std::optional<TSimEntity> ReviewEntity(TSimStore& Store, std::string_view EntityType,
                                       std::int64_t Id);
// Stores a JSON object: an "id" of a stored entity of the type replaces it,
// any other gets a new id. The parent comes from the type's parent member;
// a stored entity is never moved to another parent: one named under
// another parent than its own is not found. With Parent, the entity is one
// of that parent's: an "id" above 0 must name a stored entity of the type
// under it, else it is not found (as an unknown one), and only an entity
// without one is new. An employee the entity names (its own, the one it
// reviews, an HR member or control manager) must be one the store holds. Raises rtl::Exception for
// text that is no JSON object, or whose members have the wrong JSON type.
TSimEntity SaveReviewEntity(TSimStore& Store, std::string_view EntityType,
                            const std::string& EntityJson,
                            std::optional<std::int64_t> Parent = std::nullopt);
// Raises rtl::Exception when a member of the entity has the wrong JSON type
// for its type (SaveReviewEntity checks this itself).
void CheckReviewEntityKinds(const json::Value& Entity, std::string_view EntityType);
// False when there was no such entity (with ParentId, none under that
// parent).
bool DeleteReviewEntity(TSimStore& Store, std::string_view EntityType, std::int64_t Id,
                        std::optional<std::int64_t> ParentId = std::nullopt);

// A member of an entity's JSON as an integer (0 when missing or no number).
std::int64_t EntityInteger(const json::Value& Entity, std::string_view Name);

// The faults set by "review_fault".
bool ReviewFault(TSimStore& Store, std::string_view Fault);

}  // namespace appserver_sim
