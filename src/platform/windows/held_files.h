// The temporary files of the Windows program, held open from their creation
// until they are moved into place or removed. Each is opened without
// share-delete, so no other process can delete it while its writer lives;
// when the writer ends, however it ends, Windows closes the handle and the
// file can go. That refusal is how a run tells another run's file from one
// that a dead run left behind, whatever process numbers the two carry.
#pragma once

#include <string>

#include "platform/windows/win32.h"

namespace tamrik::windows {

// Makes `name` as a new, empty file open for writing and holds it; the
// handle, or INVALID_HANDLE_VALUE with the error in GetLastError().
HANDLE CreateHeld(const std::wstring& name);

// Renames the held file `name` to `target`, replacing a file there, through
// its own handle, and lets go of it; 0, or the Win32 error, after which the
// file is still held under its old name.
DWORD MoveHeld(const std::wstring& name, const std::wstring& target);

// Removes the file `name`, held or not, and lets go of it.
void DeleteHeld(const std::wstring& name);

// Removes the temporary files that runs which ended before moving them left
// beside `final_name` ("SETVAR.BAT.<process>.<n>.tmp"); a file that another
// process still holds cannot be deleted, and stays.
void RemoveLeftovers(const std::wstring& final_name);

}  // namespace tamrik::windows
