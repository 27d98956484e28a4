// The per-thread state behind platform/rm/load_report.h.

#include "platform/rm/xfile/load_report_state.h"

namespace rm {

namespace {

// Each thread keeps its own diagnostic and watcher, so LastLoadDiagnostic reports only loads run
// on the calling thread.
thread_local LoadDiagnostic gLastDiagnostic;
thread_local LoadProgressCallback gProgress = nullptr;
thread_local void* gProgressArg = nullptr;

} // namespace

LoadDiagnostic LastLoadDiagnostic()
{
    return gLastDiagnostic;
}

void SetLoadProgressCallback(LoadProgressCallback callback, void* arg)
{
    gProgress = callback;
    gProgressArg = callback ? arg : nullptr;
}

namespace xfile {

void SetLastDiagnostic(const LoadDiagnostic& diagnostic)
{
    gLastDiagnostic = diagnostic;
}

bool ReportLoadProgress(std::size_t done, std::size_t total)
{
    // With no callback set, loading always goes on; otherwise the callback's answer decides, with
    // its arg passed alongside.
    return !gProgress || gProgress(done, total, gProgressArg);
}

} // namespace xfile

} // namespace rm
