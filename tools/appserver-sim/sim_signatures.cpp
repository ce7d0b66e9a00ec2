/*
 * Keeps a table of wire signatures for server methods and answers a call to one of them from its
 * entry alone. SignatureMethods pairs each entry with the same handler, AnswerNeutral, which finds
 * the entry again by the call's command text, has CheckSimCall compare the sent values with it,
 * and then writes neutral values to the positions that travel back. Both read the parameter text
 * through ParseSimSignature, so checking and answering number the positions alike, with the result
 * after the last parameter. The table and its lookup map are built once, on first use, and only
 * read afterwards.
 */
#include "tools/appserver-sim/sim_signatures.h"

#include <map>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

namespace {

// CheckSimCall compares this name with dbx::DataTypeName of the value sent, so a spelling here
// must equal the one that function returns, or calls using the letter would be refused. Letters
// are case-sensitive: 'i' is int32 but 'I' int64, 'b' is uint8 but 'B' boolean. ParseSimSignature
// also uses it as the test of a valid letter, so a new type needs a case here before a parameter
// can use it, and another in WriteNeutral.
const char* TypeNameOf(char Type) {
  switch (Type) {
    case 'i':
      return "int32";
    case 'I':
      return "int64";
    case 'w':
      return "uint16";
    case 'b':
      return "uint8";
    case 'B':
      return "boolean";
    case 'f':
      return "double";
    case 'd':
      return "datetime";
    case 's':
      return "string";
    case 'S':
      return "stream";
    case 'o':
      return "json";
  }
  // Reached by anything the switch does not list, including a space or a second mode sign standing
  // where the type should be, as in "> i" or "&>i". The std::string turns the single char into
  // text for the '%s'.
  throw rtl::Exception(rtl::Format("Unknown signature type '%s'", std::string(1, Type)));
}

// Each case uses the setter of the letter's own wire type, so an int64 position gets an int64 zero
// and not an int32 one. An unknown letter is not refused here: the position is left as it was.
// Parameter letters have passed ParseSimSignature by then, but the letter of an unsent result has
// not, so a new result type must be added to this switch as well as to TypeNameOf.
void WriteNeutral(dbx::TDBXValue& Value, char Type) {
  switch (Type) {
    case 'i':
      Value.SetInt32(0);
      break;
    case 'I':
      Value.SetInt64(0);
      break;
    case 'w':
      Value.SetUInt16(0);
      break;
    case 'b':
      Value.SetUInt8(0);
      break;
    case 'B':
      Value.SetBoolean(false);
      break;
    case 'f':
      Value.SetDouble(0);
      break;
    case 'd':
      Value.SetDateTime(0);
      break;
    case 's':
      Value.SetString("");
      break;
    case 'S':
      Value.SetStream(std::string_view());  // an empty stream, not null
      break;
    case 'o':
      // Null is the neutral answer for an object, and it is the same null that CheckSimCall
      // accepts when a client sends it in an 'o' position.
      Value.SetNull();
      break;
  }
}

// Answers from the signature alone.
void AnswerNeutral(TSimContext&, dbx::TServerCall& Call) {
  // One handler serves all the signed methods, so the entry has to come from the call itself. The
  // text must match an entry exactly, upper and lower case included. The context parameter stays
  // unnamed because the answer depends on nothing but the signature.
  std::optional<TSimSignature> signature = FindSimSignature(Call.CommandText());
  if (!signature) {
    throw rtl::Exception(rtl::Format("Server method \"%s\" not found", Call.CommandText()));
  }
  // Runs before anything is written, so a call with a wrong count or type raises and gets no
  // neutral answer. Once it returns, each parameter index used below is known to lie within what
  // the client sent.
  CheckSimCall(*signature, Call);
  // The index into this list is also the wire index, because in positions stay in it. "i B >i"
  // gives three entries, and the only one written is Out(2).
  const std::vector<TSimPosition> positions = ParseSimSignature(signature->Params);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Only In is skipped. The other four modes differ in what the client sends, which CheckSimCall
    // has already dealt with, and are answered alike: the "&o >0s" of Login gets null in position
    // 0 and an empty string in position 1.
    if (positions[i].Mode != TSimPosition::TMode::In) {
      WriteNeutral(Call.Out(i), positions[i].Type);
    }
  }
  std::string_view result = signature->Result;
  // The mark says only that the client sends the result position too. The answer is the same
  // either way, so it is dropped to bring the type letter to the front: ">B" and "B" both lead to
  // false.
  if (!result.empty() && result.front() == '>') {
    result.remove_prefix(1);
  }
  // An empty Result means a procedure, and no result position is written. Otherwise the result
  // goes straight after the parameters: Out(0) for GetVersion, which has none, and Out(2) for
  // Login, which has two.
  if (!result.empty()) {
    WriteNeutral(Call.Out(positions.size()), result.front());
  }
}

}  // namespace

// Adding a row is enough to have a method answered: SignatureMethods registers what the table
// holds and FindSimSignature indexes the same rows. A row's tokens are parsed only when a call
// arrives, so a bad letter shows at the first call of that method and not at start-up. The
// pointers refer to string literals, so a copy of a row stays valid for the whole run.
const std::vector<TSimSignature>& SimSignatures() {
  // A local static is initialised once, on the first call, even when several threads arrive
  // together. Two rows show how to read the columns: "i B >i" with "s" is three positions and a
  // result that is not sent, while "i" with ">B" is one position plus a result that the client
  // sends as well.
  static const std::vector<TSimSignature> signatures = {
      // server methods
      {"TKavetServerMethods.GetChannelId", "", "i"},
      {"TKavetServerMethods.EchoString", "s", "s"},
      {"TKavetServerMethods.Login", "&o >0s", "B"},
      {"TKavetServerMethods.GetAddFields", "o", "S"},
      {"TKavetServerMethods.GetAddFieldItems", "o", "S"},
      // web-module methods
      {"TKavetServerWebModuleMethods.CheckVersion", "s >~s", "B"},
      {"TKavetServerWebModuleMethods.GetVersion", "", "s"},
      {"TKavetServerWebModuleMethods.Login", "&o >0s", "B"},
      {"TKavetServerWebModuleMethods.WebInit", "o", "o"},
      {"TKavetServerWebModuleMethods.WebLogin", "o", "o"},
      {"TKavetServerWebModuleMethods.GetData", "o", "S"},
      {"TKavetServerWebModuleMethods.GetTemplateFile", "o", "S"},
      {"TKavetServerWebModuleMethods.GetEmailMessagesList", "o", "S"},
      {"TKavetServerWebModuleMethods.SaveEmailMessage", "o", "s"},
      {"TKavetServerWebModuleMethods.GetEmailMessage", "o", "s"},
      {"TKavetServerWebModuleMethods.DeleteEmailMessage", "o", "B"},
      {"TKavetServerWebModuleMethods.GetEddosierDocument", "o", "s"},
      {"TKavetServerWebModuleMethods.GetEddosierDocumentsList", "o", "s"},
      {"TKavetServerWebModuleMethods.DeleteEddosierDocument", "o", "B"},
      {"TKavetServerWebModuleMethods.SaveEddosierDocument", "o", "i"},
      {"TKavetServerWebModuleMethods.GetEddosierLog", "o", "o"},
      {"TKavetServerWebModuleMethods.SaveEddosierLog", "o", "B"},
      {"TKavetServerWebModuleMethods.UpdateCloudSigning", "o", ""},
      {"TKavetServerWebModuleMethods.GetEddosierDocumentByRequestId", "o", "s"},
      {"TKavetServerWebModuleMethods.GetDeletedUsers", "i i", "S"},
      {"TKavetServerWebModuleMethods.DeleteUser", "i i i", "B"},
      {"TKavetServerWebModuleMethods.GetEmployeeDocument", "o", "s"},
      {"TKavetServerWebModuleMethods.GetEmployeeDocumentsList", "o", "s"},
      {"TKavetServerWebModuleMethods.DeleteEmployeeDocument", "o", "B"},
      {"TKavetServerWebModuleMethods.SaveEmployeeDocument", "o", "i"},
      {"TKavetServerWebModuleMethods.SaveKavetWebModuleInfo", "o", "B"},
      {"TKavetServerWebModuleMethods.GetListItem", "o", "o"},
      {"TKavetServerWebModuleMethods.SaveListItem", "o", "i"},
      {"TKavetServerWebModuleMethods.DeleteListItem", "o", "B"},
      {"TKavetServerWebModuleMethods.GetEntityList", "o", "S"},
      {"TKavetServerWebModuleMethods.GetEntity", "o", "s"},
      {"TKavetServerWebModuleMethods.SaveEntity", "o", "s"},
      {"TKavetServerWebModuleMethods.DeleteEntity", "o", "B"},
      {"TKavetServerWebModuleMethods.GetEntityReferences", "o", "i"},
      {"TKavetServerWebModuleMethods.GetSelection", "o", "s"},
      {"TKavetServerWebModuleMethods.GetRoles", "o", "s"},
      {"TKavetServerWebModuleMethods.GetUnitManagers", "o", "S"},
      {"TKavetServerWebModuleMethods.SaveFormScore", "o", "f"},
      {"TKavetServerWebModuleMethods.SaveFormScoreCategory", "o", "f"},
      {"TKavetServerWebModuleMethods.SaveCategoryAnswers", "o", "i"},
      {"TKavetServerWebModuleMethods.IsElementEditable", "o", "B"},
      {"TKavetServerWebModuleMethods.GetEDocsToSign", "o", "s"},
      {"TKavetServerWebModuleMethods.GetEmployeesAndManagers", "i i i i B", "s"},
      {"TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails", "o", "o"},
      {"TKavetServerWebModuleMethods.GetEmpHRRequestItem", "o", "o"},
      {"TKavetServerWebModuleMethods.DeleteEmpHRRequestItem", "o", "B"},
      {"TKavetServerWebModuleMethods.SaveEmpHRRequestItem", "o", "i"},
      // AbsSums
      {"TKavetServerMethods.BindAbsence", "i B", ""},
      {"TKavetServerMethods.CalculateDueDays", "i d i f", "f"},
      {"TKavetServerMethods.TestAbsence", "i i f d d &o", ""},
      // EmailCommon
      {"TKavetServerMethods.DeleteEmailsFromQueue", "o", ""},
      {"TKavetServerMethods.FetchSenderEmail", "i B >i", "s"},
      {"TKavetServerMethods.SetEmailForSending", "s s s s s s S B s i", "i"},
      // Recapitulations
      {"TKavetServerMethods.CalcAccSum", "i i i i &o", "f"},
      {"TKavetServerMethods.CalculateStdRecap", "o", "S"},
      {"TKavetServerMethods.CalculateSvedenie", "o o &o", ""},
      {"TKavetServerMethods.CalculateUnvRecap", "d i", "S"},
      {"TKavetServerMethods.GetRowName", "i b >b", "s"},
      {"TKavetServerMethods.GetRowVal", "i i B B", "f"},
      {"TKavetServerMethods.InitAccTable", "i d d o i i", ""},
      {"TKavetServerMethods.InitRecapitulations", "B i o d d i i", ""},
      {"TKavetServerMethods.GenerateStatisticForms", ">s", "B"},
      {"TKavetServerMethods.GenerateStatisticFormForPeriod", "o", "S"},
      {"TKavetServerMethods.CheckAndDeactivateStatisticForms", "", ""},
      // NoiNap
      {"TKavetServerMethods.BeginDeclarationSix", "i i d", "o"},
      {"TKavetServerMethods.CommitDeclarationSix", "i s s i o i s &i &s", "S"},
      {"TKavetServerMethods.ProduceUved123", "i d i b s i s &i &s", "S"},
      {"TKavetServerMethods.ProduceUved62", "o >~o", "S"},
      {"TKavetServerMethods.ProduceSprav73", "o o", "S"},
      {"TKavetServerMethods.GetNoiSickParams", "i i i d d d d", "s"},
      {"TKavetServerMethods.GetNoiSickWorkHours", "i d d", "s"},
      {"TKavetServerMethods.MakeNOI", "i s d b b B i s &i &s", "S"},
      {"TKavetServerMethods.MakeSickNOI", "i w w d d i i B B i >i >s", "S"},
      {"TKavetServerMethods.UploadNAPDeclarations", "o S", "o"},
      // WorkRec
      {"TKavetServerMethods.CalcEmployeeWorkRec", "i d", "S"},
      {"TKavetServerMethods.CodeWorkRec", "i i i", "i"},
      {"TKavetServerMethods.DecodeWorkRec", "i >i >i >i", ""},
      // SQLServices
      {"TKavetServerMethods.FetchSQL", "s i", "S"},
      {"TKavetServerMethods.ExecSQLBatch", "s s i i", "i"},
      {"TKavetServerMethods.ExecuteSQL", "s i i", "i"},
      {"TKavetServerMethods.ExecStoredProc", "s s B", "s"},
      {"TKavetServerMethods.UpdateClientDataSet", "s s S i", ""},
      // ImportExport
      {"TKavetServerMethods.CloseExports", "", ""},
      {"TKavetServerMethods.ExportUsedDays", "s i", "S"},
      {"TKavetServerMethods.GetExportData", "i d d d d >i >s", "S"},
      {"TKavetServerMethods.ImportData", "i s i i i i d i S >i", "S"},
      {"TKavetServerMethods.InitExports", "&o &o", ""},
      // FileManager
      {"TKavetServerMethods.DeleteFile", "s", "B"},
      {"TKavetServerMethods.FileExists", "s", "B"},
      {"TKavetServerMethods.GetFileInfo", "s >i >d", ""},
      {"TKavetServerMethods.RenameFile", "s s", "B"},
      {"TKavetServerMethods.SetFileDate", "s d", ""},
      {"TKavetServerMethods.GetDriveInfo", "s >I >I", ""},
      {"TKavetServerMethods.DirectoryExists", "s", "B"},
      {"TKavetServerMethods.GetDirectory", "i", "s"},
      {"TKavetServerMethods.ListDir", "s s &o", "S"},
      {"TKavetServerMethods.CanEndMonth", "i B", "B"},
      {"TKavetServerMethods.GetCompanyWorkbook", "s i", "S"},
      {"TKavetServerMethods.PutCompanyWorkbook", "s S i", ""},
      {"TKavetServerMethods.GetApplicationPath", "", "s"},
      // ZOConfigs
      {"TKavetServerMethods.CreateDefaultZOConfigs", "i", ""},
      {"TKavetServerMethods.InitZOConfigsItems", "d &o &o &o", ""},
      // TaxYears
      {"TKavetServerMethods.AddTaxYearToDB", "i d d i i", ""},
      {"TKavetServerMethods.CheckTaxYearsExist", "i i", "B"},
      // Vedomost
      {"TKavetServerMethods.GenerateVedom", "i o i B", "S"},
      {"TKavetServerMethods.GenerateVedomRaw", "i d &o >i >i >i >i >i >i", ""},
      {"TKavetServerMethods.GenerateVedomRaw2", "d B", "s"},
      {"TKavetServerMethods.GenerateVedomRawOsig", "i d &o >i >i", ""},
      {"TKavetServerMethods.GenerateVedomRawOsig2", "d B B", "s"},
      {"TKavetServerMethods.GetEmpOverpaidAmount", "i", "s"},
      {"TKavetServerMethods.GetVedomData", "i i i i", "s"},
      {"TKavetServerMethods.GetSalaryVedomData", "i", "s"},
      {"TKavetServerMethods.GetPmtItemsVedomData", "i o", "s"},
      {"TKavetServerMethods.GetEmpSumItems", "i i o", "s"},
      {"TKavetServerMethods.GetCorrectionPmtItemsVedomData", "i", "s"},
      {"TKavetServerMethods.GetCorrectedItems", "i", "o"},
      {"TKavetServerMethods.GetOneDayContractSums", "i d", "o"},
      // Others
      {"TKavetServerMethods.CheckBankAccount", "i s s", "o"},
      {"TKavetServerMethods.DelDocument", "i", ""},
      {"TKavetServerMethods.DeleteAbsentSumDetails", "i", ""},
      {"TKavetServerMethods.LogicalDeleteEmployee", "i", ""},
      {"TKavetServerMethods.PhysicalDeleteEmployee", "i", ""},
      {"TKavetServerMethods.ReviveDeletedEmployee", "i", ""},
      {"TKavetServerMethods.DeleteEmployeeAbsentSums", "i d B", ""},
      {"TKavetServerMethods.GetPmtItmParms", "i i &o", ""},
      {"TKavetServerMethods.GetElFileDocument", "i", "S"},
      {"TKavetServerMethods.PutElFileDocument", "i i s S", ""},
      {"TKavetServerMethods.GetUnit", "i B", "i"},
      {"TKavetServerMethods.GetSerial", "i i B i", "o"},
      {"TKavetServerMethods.GetVersion", "", "s"},
      {"TKavetServerMethods.GetDbmsVersion", "", "s"},
      {"TKavetServerMethods.GetDocument", "i", "S"},
      {"TKavetServerMethods.PutDocument", "i S", ""},
      {"TKavetServerMethods.SetCompDataFlags2", "i B", ""},
      {"TKavetServerMethods.SetDocPmtItems", "o", ""},
      {"TKavetServerMethods.SetKavetServerOptions", "i s", ""},
      {"TKavetServerMethods.GetKavetServerOptions", "i", "s"},
      {"TKavetServerMethods.SetSerial", "i i i i", ""},
      {"TKavetServerMethods.TransliterateEmployee", "i", ""},
      {"TKavetServerMethods.UpdateCurrentDBEmployeesCountStatus", "i", "i"},
      {"TKavetServerMethods.UpdateDivisions", "", ""},
      {"TKavetServerMethods.UpdateEmployeeAbsentSums", "i d", ""},
      {"TKavetServerMethods.UpdateTownCodesByEKATTE", "B B", ""},
      // GDPRCommon
      {"TKavetServerMethods.EraseGDPRDataByCategory", "i B", ""},
      // Administrator
      {"TKavetServerMethods.IsAgreementPending", "", "B"},
      {"TKavetServerMethods.GetLicenseAgreements", "", "o"},
      {"TKavetServerMethods.AcceptAgreement", "i s", "o"},
      {"TKavetServerMethods.OpenDatabase", "i >s B", ""},
      {"TKavetServerMethods.Dump", "&s &s", ""},
      {"TKavetServerMethods.DumpSystemInfo", "", "s"},
      {"TKavetServerMethods.DumpPerfData", "", "s"},
      {"TKavetServerMethods.QueryClient", "i >~s >~s", ""},
      {"TKavetServerMethods.DumpClients", "", "s"},
      {"TKavetServerMethods.SendClientMessage", "i s", ""},
      {"TKavetServerMethods.KillClient", "i", ""},
      {"TKavetServerMethods.BackupDatabase", "i", "s"},
      {"TKavetServerMethods.RestoreDatabase", "s i", ""},
      {"TKavetServerMethods.GetBackupList", "", "s"},
      {"TKavetServerMethods.SynchronizeDatabase", "i i", ""},
      {"TKavetServerMethods.SynchronizeOfflineDatabase", "i i", ""},
      {"TKavetServerMethods.GetDatabaseState", "i >~i", ""},
      {"TKavetServerMethods.AddDatabase", "s i i B", "i"},
      {"TKavetServerMethods.DropDatabase", "i B", ""},
      {"TKavetServerMethods.ListSqlDatabases", "", "s"},
      {"TKavetServerMethods.Get_LoggingLevel", "", "i"},
      {"TKavetServerMethods.AppendBlackBoxEntry", "i i i i s s B B", ""},
      {"TKavetServerMethods.AppendLog", "s", ""},
      {"TKavetServerMethods.SwapBankAccounts", "B", ""},
      {"TKavetServerMethods.ClearStoredCalculatedValues", "", ""},
      {"TKavetServerMethods.GetWindowsLogsEvents", "i >B", "S"},
      {"TKavetServerMethods.GroupOperationEventLog", "s i i i", ""},
      // Calculations
      {"TKavetServerMethods.InitGlobals", "i d", "s"},
      {"TKavetServerMethods.GetCalculatedAbsStatus", "i", "S"},
      {"TKavetServerMethods.GetCalcNeeded", "", "B"},
      {"TKavetServerMethods.GetPayrollCalcEngineType", "", "i"},
      {"TKavetServerMethods.SetPayrollCalcEngineType", "i", ""},
      {"TKavetServerMethods.ApplyBackChanges", "i B S", "S"},
      {"TKavetServerMethods.ApplyPaymentScheme", "i i B", ""},
      {"TKavetServerMethods.CalculateAllEmployees", "", ""},
      {"TKavetServerMethods.CalcEmployeeInsItems", "i d i &o", ""},
      {"TKavetServerMethods.CalcEmployeeWDays", "i i B d d B >f >f", ""},
      {"TKavetServerMethods.CalcIBANCheckSum", "s", "s"},
      {"TKavetServerMethods.CalculateEmpFee", "S B", "S"},
      {"TKavetServerMethods.CalculateEmpFeeItems", "S B", "S"},
      {"TKavetServerMethods.CalculateEmployeePmtItems", "i d b i &o", "b"},
      {"TKavetServerMethods.CheckEmplSocIns", "i B &o", ""},
      {"TKavetServerMethods.CheckPmtItem", "S &o", ""},
      {"TKavetServerMethods.ClearCalculatedFlag", "i", ""},
      {"TKavetServerMethods.CloneEmployee", "i i i", "i"},
      {"TKavetServerMethods.CopySalaryFromActiveDocument", "i i B &o", ""},
      {"TKavetServerMethods.CopySalaryFromDocument", "i i B", "B"},
      {"TKavetServerMethods.CreateEmployee", "i o", "i"},
      {"TKavetServerMethods.CreatePersonalDailyProjects", "i", ""},
      {"TKavetServerMethods.DisintegrateBrutSalary", "i B", "i"},
      {"TKavetServerMethods.EndMonth", "i s", ""},
      {"TKavetServerMethods.FixPersVnFromOldSums", "i", ""},
      {"TKavetServerMethods.GenerateStat2006", "i i i i i s &o >B", "S"},
      {"TKavetServerMethods.GetEmpCalculatedValue", "s", "f"},
      {"TKavetServerMethods.GetEmpProvisStatus", "i B >f >f >f &o", ""},
      {"TKavetServerMethods.GetPItemFlags", "i B", "i"},
      {"TKavetServerMethods.GetPItemMeasure", "i b b", "s"},
      {"TKavetServerMethods.GetPmtItemFlagsByEntry", "b", "i"},
      {"TKavetServerMethods.GetPmtItemSet", "i &o", ""},
      {"TKavetServerMethods.GetStandartWorkDaysInMonth", "d i", "f"},
      {"TKavetServerMethods.GetLastFullTaxYear", "", "w"},
      {"TKavetServerMethods.GetSimilarPmtItems", "i &o", ""},
      {"TKavetServerMethods.GetTblCol", "i i I i >s >f", ""},
      {"TKavetServerMethods.IncreaseMonthlyEmpItem", "i i i i i f f d", "i"},
      {"TKavetServerMethods.InitProfThresholds", "i", ""},
      {"TKavetServerMethods.IsValidIBAN", "s", "B"},
      {"TKavetServerMethods.PayEmpFee", "i i", ""},
      {"TKavetServerMethods.PreEndMonth", "B", ""},
      {"TKavetServerMethods.RecalculationHonorari", "i d", "S"},
      {"TKavetServerMethods.TaxComp", "o i B", ""},
      {"TKavetServerMethods.TaxCompEmpFee", "S i", "f"},
      {"TKavetServerMethods.UnpayEmpFee", "i i", ""},
      {"TKavetServerMethods.ValidateDistributableProjects", "&o", "B"},
      {"TKavetServerMethods.CalculateNonUsedLeave", "i &f &f", ""},
      // Calendar
      {"TKavetServerMethods.GetKavetServerDate", "", "d"},
      {"TKavetServerMethods.GetKavetSalaryDate", "", "d"},
      {"TKavetServerMethods.GetAbsTrackDate", "", "d"},
      {"TKavetServerMethods.GetHonYear", "", "i"},
      {"TKavetServerMethods.GetKavetSystemDate", "", "d"},
      {"TKavetServerMethods.GetExpandedMonthlyEmplCalendar", "i i i &o", ""},
      {"TKavetServerMethods.CopyUnitCalendar", "i w w i w w B", ""},
      {"TKavetServerMethods.InitGlobalCalendar", "w w", ""},
      {"TKavetServerMethods.GetCalendar", "i w w i &o", ""},
      {"TKavetServerMethods.GetDayCalendar", "i i w w i &o", ""},
      {"TKavetServerMethods.PutCalendar", "i w w i B o", ""},
      {"TKavetServerMethods.SetCalendars", "i d B", ""},
      {"TKavetServerMethods.SetKavetSystemDate", "d", ""},
      // Selections
      {"TKavetServerMethods.ApplySelection", "i s i d s s i >i", "S"},
      {"TKavetServerMethods.ApplyMultiSelection", "o i d B", "S"},
      {"TKavetServerMethods.CheckSelectionExist", "i", ">B"},
      {"TKavetServerMethods.GetHonList", "i i B i d d", "s"},
      {"TKavetServerMethods.GetEmployeesForCalculation", "o", "S"},
      {"TKavetServerMethods.GetEmployeesForCalculation2", "", "i"},
      {"TKavetServerMethods.GetStdSelectionsCount", "", "i"},
      {"TKavetServerMethods.IsSelectionCalculated", "i >i", "B"},
      {"TKavetServerMethods.GetIncludeGoneEmpl", "", "B"},
      {"TKavetServerMethods.SetIncludeGoneEmpl", "B", ""},
      {"TKavetServerMethods.GetIncludeDeadEmpl", "", "B"},
      {"TKavetServerMethods.SetIncludeDeadEmpl", "B", ""},
      {"TKavetServerMethods.GetSelActiveDoc", "", "B"},
      {"TKavetServerMethods.SetSelActiveDoc", "B", ""},
      // LockManager
      {"TKavetServerMethods.LockUnit", "i", "i"},
      {"TKavetServerMethods.LockDocument", "i", "i"},
      {"TKavetServerMethods.LockEmployee", "i >i", "i"},
      {"TKavetServerMethods.LockList", "i >i", "i"},
      {"TKavetServerMethods.LockItem", "i >i >i >i", "i"},
      {"TKavetServerMethods.UnlockItem", "i i", ""},
      {"TKavetServerMethods.DumpLocks", "&o &o &o", ""},
      // WebPortal
      {"TKavetServerMethods.ChangeEmplPwd", "i i s s i &s", "i"},
      {"TKavetServerMethods.DeleteEmpAbsRequest", "o", "B"},
      {"TKavetServerMethods.DeleteEmpAddField", "i i", "B"},
      {"TKavetServerMethods.FillSubstEmplList", "i i i i s", "S"},
      {"TKavetServerMethods.GetCurrentAbsSumStatus", "i o i", "s"},
      {"TKavetServerMethods.GetEmpAbsList", "o B", "s"},
      {"TKavetServerMethods.GetEmpAbsRequest", "o", "s"},
      {"TKavetServerMethods.GetEmpBaseData", "i", "s"},
      {"TKavetServerMethods.GetEmpList", "i d", "S"},
      {"TKavetServerMethods.GetEmployeeByUserRoles", "o", "o"},
      {"TKavetServerMethods.GetEmployees", "i i i B", "S"},
      {"TKavetServerMethods.GetEmpManagers", "i B i s i &i &i &i &i", "S"},
      {"TKavetServerMethods.GetEmpPersonalSubs", "i s", "S"},
      {"TKavetServerMethods.GetEventManager", "i B", "i"},
      {"TKavetServerMethods.GetHoldingUnitId", "i", "i"},
      {"TKavetServerMethods.GetManagedUnits", "i i B i", "s"},
      {"TKavetServerMethods.GetNextMonthStudentAbsStatus", "i B", "S"},
      {"TKavetServerMethods.GetNextYearAbsStatus", "i B", "S"},
      {"TKavetServerMethods.GetNotAvailEmps", "i i d d i B i i B", "S"},
      {"TKavetServerMethods.GetNotLoadedEmp", "i", "S"},
      {"TKavetServerMethods.GetPortalSettings", "i", "s"},
      {"TKavetServerMethods.GetPortalUserRoles", "i", "o"},
      {"TKavetServerMethods.GetPrintPresentForm76", "o i s d s", "s"},
      {"TKavetServerMethods.GetSubEmpIdxList", "i i i s", "s"},
      {"TKavetServerMethods.GetUnitList", "i i i", "s"},
      {"TKavetServerMethods.GetUserFlags", "i", "s"},
      {"TKavetServerMethods.IsEmpAbsentForPeriod", "i d d &i", "B"},
      {"TKavetServerMethods.IsEmpAbsentToday", "i d &i", "B"},
      {"TKavetServerMethods.IsExtEmployee", "i", "B"},
      {"TKavetServerMethods.IsGDPRCategoryEnabled", "i", "B"},
      {"TKavetServerMethods.LoadEmpAddFields", "s i &s", ""},
      {"TKavetServerMethods.LoginWebUser", "o", "o"},
      {"TKavetServerMethods.PendingRequests", "i", "s"},
      {"TKavetServerMethods.PrintEmpAbs", "o >B", "S"},
      {"TKavetServerMethods.SaveEmpAbsRequest", "s", "i"},
      {"TKavetServerMethods.SaveEmpAddField", "s", ""},
      {"TKavetServerMethods.SaveEmpBaseData", "s", ""},
      {"TKavetServerMethods.SavePortalEmailMessage", "s s s s i i", "i"},
      {"TKavetServerMethods.SavePortalEvent", "i i i i s i", "i"},
      {"TKavetServerMethods.SavePortalSettings", "s i", "B"},
      {"TKavetServerMethods.SetLeaveRequestStatus", "o", "i"},
      {"TKavetServerMethods.UpdatePortalSettings", "s i", "B"},
      {"TKavetServerMethods.ValidateAbsenceRequest", "i i i i d d i &f", "i"},
      {"TKavetServerMethods.ValidatePortalVer", "i &i &d &i &s", "B"},
      {"TKavetServerMethods.GetPersonalManagedEmployees", "i", "s"},
      {"TKavetServerMethods.GetCompanyInfo", "", "s"},
      {"TKavetServerMethods.GetUserHasEDossier", "o", "B"},
      // Reports
      {"TKavetServerMethods.CalcOneMacroForForm76", "d i B", "f"},
      {"TKavetServerMethods.GenerateForm76", "i d", "o"},
      {"TKavetServerMethods.GenerateAccProt", "i S d d d d i", "S"},
      {"TKavetServerMethods.GeneratePaymentDoc", "i i i i i s i i d d &o &f &s", ""},
      {"TKavetServerMethods.GenerateTableDocument", "i i d d i i B i i i", "S"},
      {"TKavetServerMethods.ProcessTemplateDocument", "s B i i i i i d d s s i B s B B d i B >i",
       "S"},
      // performance reviews
      {"TKavetServerMethods.SetFormsStatusUpdate", "o", "o"},
      {"TKavetServerMethods.GetPerformanceReviewSettings", "i", "s"},
      {"TKavetServerMethods.GetPerformanceReviewLog", "o", "S"},
      {"TKavetServerMethods.SavePerformanceReviewLog", "o", "B"},
      {"TKavetServerMethods.ElementExist", "o", "i"},
      {"TKavetServerMethods.GetPerformanceHomeScreen", "i B", "s"},
  };
  // Callers get a reference to the one table, so walking it copies no rows and the reference
  // outlives the call.
  return signatures;
}

// Looks a method up by its full text, class name and method name joined by a dot. Login and
// GetVersion have a row under each of the two class names, so the class part cannot be dropped. A
// text without a row gives nullopt, which AnswerNeutral turns into an exception.
std::optional<TSimSignature> FindSimSignature(std::string_view CommandText) {
  // Built on the first lookup from the finished table, so new rows need no change here. The keys
  // are std::string copies of the texts, and std::less<> lets find compare them with a string_view
  // directly, without making a string for each lookup.
  static const std::map<std::string, TSimSignature, std::less<>> by_text = [] {
    std::map<std::string, TSimSignature, std::less<>> map;
    for (const TSimSignature& signature : SimSignatures()) {
      // emplace leaves an existing key alone, so if a command text occurs twice the first row
      // counts and the later one is ignored without an error.
      map.emplace(signature.CommandText, signature);
    }
    return map;
  }();
  auto found = by_text.find(CommandText);
  if (found == by_text.end()) {
    return std::nullopt;
  }
  return found->second;
}

// Walks the text once and takes an optional mode and then exactly one letter for each token.
// Traced on "o >~s &i": 'o' gives In with type o, ">~" gives OutNotSent with s, and "&" gives Var
// with i. An empty text gives an empty list, which is how a method without parameters is declared.
// The list must stay in wire order, since callers use its indexes as positions in the call.
std::vector<TSimPosition> ParseSimSignature(std::string_view Params) {
  std::vector<TSimPosition> positions;
  std::size_t at = 0;
  while (at < Params.size()) {
    // Spaces are skipped wherever a token may begin, so leading, trailing or doubled ones change
    // nothing. They are not required either: "ii" reads as two int32 positions. Between a mode and
    // its letter a space is not skipped, and it is then refused as a type.
    if (Params[at] == ' ') {
      ++at;
      continue;
    }
    // Starts out as In, so a token without a mode needs no branch of its own.
    TSimPosition position;
    if (Params[at] == '>') {
      ++at;
      position.Mode = TSimPosition::TMode::Out;
      // The second mode character is optional. The bound is tested first because a string_view
      // need not end in a terminator that could stop the read. A plain ">i" matches neither '0'
      // nor '~' and stays Out.
      if (at < Params.size() && Params[at] == '0') {
        position.Mode = TSimPosition::TMode::OutNull;
        ++at;
      } else if (at < Params.size() && Params[at] == '~') {
        position.Mode = TSimPosition::TMode::OutNotSent;
        ++at;
      }
    } else if (Params[at] == '&') {
      // This mode has no second character, so whatever follows is taken as the type letter: "&0s"
      // would be refused for the type '0'.
      position.Mode = TSimPosition::TMode::Var;
      ++at;
    }
    // A mode with nothing behind it, as in ">" or "i &", ends up here. Without this test the next
    // read would go past the end of the text.
    if (at >= Params.size()) {
      throw rtl::Exception(rtl::Format("Signature \"%s\" ends inside a token", Params));
    }
    position.Type = Params[at++];
    TypeNameOf(position.Type);  // refuses an unknown letter
    positions.push_back(position);
  }
  return positions;
}

// Compares the count first, then each parameter position, then the result position if the client
// sends one, and raises at the first mismatch. It looks at the wire type and at null, not at
// content: a plain out position need not arrive with a neutral value, and a var position is
// checked just like an in position.
void CheckSimCall(const TSimSignature& Signature, const dbx::TServerCall& Call) {
  const std::vector<TSimPosition> positions = ParseSimSignature(Signature.Params);
  // For a method without a result the text is "", whose first character is the terminating zero,
  // so the comparison is false and needs no length test.
  const bool result_sent = Signature.Result[0] == '>';
  // Out positions count as sent, and so do those marked ">~": that mode frees the content, not the
  // place. CheckVersion with "s >~s" and "B" expects 2 values, and CheckSelectionExist with "i"
  // and ">B" expects 1 + 1 = 2.
  const std::size_t expected = positions.size() + (result_sent ? 1 : 0);
  // Has to come before the loop, because it establishes that Call.In(i) exists for each position
  // and, when the result is sent, that Call.In(positions.size()) does too.
  if (Call.ParameterCount() != expected) {
    throw rtl::Exception(rtl::Format("%s: %d parameters expected, %d sent", Signature.CommandText,
                                     expected, Call.ParameterCount()));
  }
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const TSimPosition& position = positions[i];
    const dbx::TDBXValue& value = Call.In(i);
    const std::string sent = dbx::DataTypeName(value.GetDataType());
    const std::string wanted = TypeNameOf(position.Type);
    // The basic rule for in, out and var positions is an equal type name. There is no widening: an
    // int32 does not fit an int64 position, nor a uint8 a uint16 one. The branches below replace
    // or loosen this.
    bool fits = sent == wanted;
    if (position.Mode == TSimPosition::TMode::OutNull) {
      // Replaces the type test instead of adding to it. For the ">0s" of Login a string that is
      // not null is refused, although the position is of type string, because the signature says
      // that null is sent.
      fits = value.IsNull();
    } else if (position.Mode == TSimPosition::TMode::OutNotSent) {
      // Neither the type nor null says anything about such a position, so whatever stands there is
      // accepted. The answer is still written to it with the declared type.
      fits = true;
    } else if (position.Type == 'o' || position.Type == 'S') {
      fits = fits || value.IsNull();  // a nil object or stream travels as null
    }
    // The index in the message counts from 0, so a wrong second parameter is reported as parameter
    // 1. For a ">0" position the declared type would mislead the reader, so the message asks for
    // null instead.
    if (!fits) {
      throw rtl::Exception(
          rtl::Format("%s: parameter %d must be %s, %s was sent", Signature.CommandText, i,
                      position.Mode == TSimPosition::TMode::OutNull ? "null" : wanted, sent));
    }
  }
  // The sent result stands after the last parameter, at index 1 for CheckSelectionExist with its
  // single parameter. It is held to its declared type, without the allowance for null that object
  // and stream parameters have.
  if (result_sent) {
    // The type letter follows the mark. If Result were only ">", this would read the terminating
    // zero, which TypeNameOf refuses with an exception.
    const std::string wanted = TypeNameOf(Signature.Result[1]);
    const std::string sent = dbx::DataTypeName(Call.In(positions.size()).GetDataType());
    if (sent != wanted) {
      throw rtl::Exception(rtl::Format("%s: the result position must be sent as %s, %s was sent",
                                       Signature.CommandText, wanted, sent));
    }
  }
}

// Turns the signature table into a method table with one entry per row, in the same order, each
// pointing at AnswerNeutral. An entry does not carry its signature, so the handler depends on the
// call bringing the same command text that is registered here.
std::vector<TSimMethod> SignatureMethods() {
  std::vector<TSimMethod> methods;
  for (const TSimSignature& signature : SimSignatures()) {
    methods.push_back({signature.CommandText, &AnswerNeutral});
  }
  return methods;
}

}  // namespace appserver_sim
