#pragma once
// The loader's side of platform/rm/load_report.h: recording a diagnostic and asking the
// watcher whether to go on.

#include "platform/rm/interface/load_report.h"

namespace rm::xfile {

// Sets what LastLoadDiagnostic answers (line 0 and "" for a load that read its file).
void SetLastDiagnostic(const LoadDiagnostic& diagnostic);
// Tells the thread's watcher how far parsing got; false when it asks to stop.
bool ReportLoadProgress(std::size_t done, std::size_t total);

} // namespace rm::xfile
