#pragma once
// Writing a whole file all-or-nothing.

#include <string>
#include <string_view>

// Writes text to a new temporary file beside fileName and renames it over fileName, so the
// file holds either its old content or all of text, never part of it; the data and the rename
// are on disk when it returns true.
// - A symbolic link at fileName, or a chain of them, is followed (a relative link from its own
//   folder): the file it leads to is replaced and the links stay as they are.
// - The file is refused where opening it for writing would be refused (a write-protected file,
//   unless the process's rights override that as root's do; a read-only file system), and when
//   it is anything but a regular file.
// - An existing file keeps its mode, owner and group (owner and group as far as the process may
//   give them away); a new file gets the mode open(..., 0666) gives under the process's umask.
// - The temporary file has no name while it is written where the file system allows it, and is
//   removed whatever fails: none is left behind.
// Returns false, leaving the old file untouched, when any of that fails; errno then says why
// (EISDIR for a folder, EINVAL for another kind of file that is not a regular one).
bool ReplaceFileAtomically(const std::string& fileName, std::string_view text);

// Makes a write beyond the process's file-size limit (ulimit -f) fail with EFBIG, which
// ReplaceFileAtomically reports, instead of ending the process with SIGXFSZ. Programs that write
// files call it once at start-up.
void IgnoreFileSizeLimitSignal();
