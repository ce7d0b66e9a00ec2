/*
 * Builds an employee's leave balances in two stages that fill one list. The calculated status
 * block is read from a stream and copied into the list first, then AddNextPeriodLeavesStatus may
 * add rows from a second server call, and the finished list becomes a JSON array.
 */
#include "gateway/processors/employee/employee_abs_status_processor.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/shared/absent_year_status.h"
#include "gateway/processors/employee/server_answers.h"
#include "platform/dataset/dataset.h"
#include "platform/dbx/rest_json.h"
#include "web_model/dataset_tools/dataset_streams.h"

namespace kavet {

bool TGetEmployeeAbsStatusProcessor::ProcessGetRequest(TGetEmployeeAbsStatusInputData* InputData) {
  const auto hub = GetServerMethodsClient(*InputData, true);
  const TMemoryStreamPtr block =
      hub->GetCalculationsDataSnap()->GetCalculatedAbsStatus(InputData->FEmpId);
  TAbsentYearStatusArray status_block{};
  ReadAbsentYearStatus(status_block, RequireStream(block, "GetCalculatedAbsStatus"));
  TLeavesStatusList leaves_status;
  TGetEmployeeAbsStatusReturnData::CopyLeavesStatus(status_block, leaves_status);
  // This must come before the list is turned into JSON, or the next period's balances would be
  // missing from the answer.
  AddNextPeriodLeavesStatus(*hub, *InputData, leaves_status);
  FJsonResultObject =
      TJsonResultObject::Create(dbx::TRestJson::ObjectListToJsonArray(leaves_status));
  return true;
}

void TGetEmployeeAbsStatusProcessor::AddNextPeriodLeavesStatus(
    IDataSnapServerMethodsHubWeb& Hub, const TGetEmployeeAbsStatusInputData& InputData,
    TLeavesStatusList& LeavesStatus) {
  TMemoryStreamPtr stream;
  // The next-year question has precedence, so at most one of the two balance calls is made. The
  // salary date is fetched only when the student case is still open.
  if (TGetEmployeeAbsStatusReturnData::WantsNextYearStatus()) {
    stream = Hub.GetWebPortalDataSnap()->GetNextYearAbsStatus(InputData.FEmpId, false);
  } else if (TGetEmployeeAbsStatusReturnData::MayWantStudentStatus()) {
    const rtl::TDateTime salary_date = Hub.GetCalendarDataSnap()->GetKavetSalaryDate();
    // The salary month decides, not today's: a salary date in August (8) asks for the students'
    // balances, one in September (9) does not.
    if (rtl::DecodeDateTime(salary_date).month < 9) {
      stream = Hub.GetWebPortalDataSnap()->GetNextMonthStudentAbsStatus(InputData.FEmpId, false);
    }
  }
  // An empty pointer means that no next period applies or that the server returned nothing; the
  // list then stays as it was.
  if (!stream) return;
  dataset::TMemTable rows;
  LoadDataSetFromBinaryStream(rows, *stream);
  TGetEmployeeAbsStatusReturnData::AddNextPeriodStatus(rows, LeavesStatus);
}

}  // namespace kavet
