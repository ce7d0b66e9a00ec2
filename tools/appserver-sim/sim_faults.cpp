/*
 * Holds planned failures by command text, plus the refusal texts for version checks and logins.
 * Every public method takes the same mutex, so finding a fault and counting it down is one step to
 * other threads.
 */
#include "tools/appserver-sim/sim_faults.h"

namespace appserver_sim {

void TSimFaults::Set(const std::string& CommandText, TSimFault Fault) {
  std::lock_guard lock(lock_);
  faults_[CommandText] = std::move(Fault);
}

void TSimFaults::Clear(const std::string& CommandText) {
  std::lock_guard lock(lock_);
  faults_.erase(CommandText);
}

void TSimFaults::ClearAll() {
  std::lock_guard lock(lock_);
  faults_.clear();
  version_refusal_.clear();
  login_refusal_.clear();
}

// The caller must hold lock_. With After = 2 and Times = 1, two calls get nothing, the third gets
// the fault and the entry is erased.
std::optional<TSimFault> TSimFaults::TakeLocked(const std::string& Key) {
  auto found = faults_.find(Key);
  if (found == faults_.end()) {
    return std::nullopt;
  }
  if (found->second.After > 0) {
    --found->second.After;
    return std::nullopt;
  }
  TSimFault fault = found->second;
  if (found->second.Times > 0 && --found->second.Times == 0) {
    faults_.erase(found);
  }
  return fault;
}

std::optional<TSimFault> TSimFaults::Take(const std::string& CommandText) {
  std::lock_guard lock(lock_);
  if (auto own = TakeLocked(CommandText)) {
    return own;
  }
  // Also reached while the method's own fault is still counting down After.
  return TakeLocked(kAnyMethod);
}

void TSimFaults::SetVersionRefusal(std::string Reason) {
  std::lock_guard lock(lock_);
  version_refusal_ = std::move(Reason);
}

std::string TSimFaults::VersionRefusal() const {
  std::lock_guard lock(lock_);
  return version_refusal_;
}

void TSimFaults::SetLoginRefusal(std::string Reason) {
  std::lock_guard lock(lock_);
  login_refusal_ = std::move(Reason);
}

std::string TSimFaults::LoginRefusal() const {
  std::lock_guard lock(lock_);
  return login_refusal_;
}

}  // namespace appserver_sim
