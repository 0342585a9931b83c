/* The reference of the wait benchmark: the launcher's former wait, which
   asked the job every 50 ms whether a process was left in it, around the
   same start of the same program in the same kind of job. */
#include <windows.h>

int main(void) {
  wchar_t commandLine[] = L"\"Chain.exe\" 10000";
  STARTUPINFOW startup;
  PROCESS_INFORMATION process;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting;
  HANDLE job = CreateJobObjectW(NULL, NULL);
  DWORD code = 0;
  ZeroMemory(&limits, sizeof(limits));
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  ZeroMemory(&startup, sizeof(startup));
  startup.cb = sizeof(startup);
  if (!CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, DETACHED_PROCESS | CREATE_SUSPENDED,
                      NULL, NULL, &startup, &process)) {
    return 1;
  }
  AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &code);
  for (;;) {
    ZeroMemory(&accounting, sizeof(accounting));
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                   sizeof(accounting), NULL) ||
        accounting.ActiveProcesses == 0) {
      break;
    }
    Sleep(50);
  }
  return (int)code;
}
