// Temporary files held for their writer's whole life; see held_files.h.
#include "platform/windows/held_files.h"

#include <cwctype>
#include <vector>

namespace tamrik::windows {

namespace {

struct Held {
  std::wstring name;
  HANDLE handle;
};

// The files this process holds: at most SETVAR.BAT's and DEBUG.TXT's.
std::vector<Held>& HeldFiles() {
  static std::vector<Held> held;
  return held;
}

HANDLE Release(const std::wstring& name) {
  std::vector<Held>& held = HeldFiles();
  for (auto at = held.begin(); at != held.end(); ++at) {
    if (at->name == name) {
      const HANDLE handle = at->handle;
      held.erase(at);
      return handle;
    }
  }
  return INVALID_HANDLE_VALUE;
}

HANDLE Find(const std::wstring& name) {
  for (const Held& held : HeldFiles()) {
    if (held.name == name) return held.handle;
  }
  return INVALID_HANDLE_VALUE;
}

// A rename by handle takes the system's own form of a path: "\??\C:\..." or
// "\??\UNC\server\share\...".
std::wstring SystemPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::wstring();
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  if (full.starts_with(L"\\\\?\\")) return L"\\??\\" + full.substr(4);
  if (full.starts_with(L"\\\\")) return L"\\??\\UNC\\" + full.substr(2);
  return L"\\??\\" + full;
}

bool AllDigits(std::wstring_view text) {
  if (text.empty()) return false;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

// Whether `entry` is a temporary file for `name`: "<name>.<digits>.<digits>.tmp".
bool IsTemporaryOf(std::wstring_view entry, std::wstring_view name) {
  constexpr std::wstring_view kEnd = L".tmp";
  if (entry.size() < name.size() + 1 + kEnd.size() || !entry.ends_with(kEnd)) return false;
  if (!SameIgnoringCase(entry.substr(0, name.size()), name) || entry[name.size()] != L'.') {
    return false;
  }
  const std::wstring_view numbers =
      entry.substr(name.size() + 1, entry.size() - name.size() - 1 - kEnd.size());
  const std::size_t dot = numbers.find(L'.');
  return dot != std::wstring_view::npos && AllDigits(numbers.substr(0, dot)) &&
         AllDigits(numbers.substr(dot + 1));
}

}  // namespace

HANDLE CreateHeld(const std::wstring& name) {
  // No sharing at all: above all no share-delete, which is what keeps the
  // file from other runs' clearing while this one lives.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) HeldFiles().push_back({name, handle});
  return handle;
}

DWORD MoveHeld(const std::wstring& name, const std::wstring& target) {
  const HANDLE handle = Find(name);
  if (handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  const std::wstring path = SystemPath(target);
  if (path.empty()) return GetLastError();
  // FILE_RENAME_INFO ends in the name, whose length it gives in bytes.
  const std::size_t name_bytes = path.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
  auto* const info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name_bytes);
  path.copy(info->FileName, path.size());
  if (!SetFileInformationByHandle(handle, FileRenameInfo, info,
                                  static_cast<DWORD>(buffer.size()))) {
    return GetLastError();
  }
  // The file has its final name now; only that name is flushed to the disk
  // and let go.
  FlushFileBuffers(handle);
  CloseHandle(Release(name));
  return 0;
}

void DeleteHeld(const std::wstring& name) {
  const HANDLE handle = Release(name);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileW(name.c_str());
    return;
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  CloseHandle(handle);
}

void RemoveLeftovers(const std::wstring& final_name) {
  const std::size_t separator = final_name.find_last_of(L"\\/:");
  const std::wstring directory =
      separator == std::wstring::npos ? std::wstring() : final_name.substr(0, separator + 1);
  const std::wstring name = final_name.substr(directory.size());
  WIN32_FIND_DATAW found{};
  const HANDLE listing = FindFirstFileW((final_name + L".*.tmp").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    // A file that its writer still holds refuses the delete, and stays.
    if (IsTemporaryOf(found.cFileName, name)) DeleteFileW((directory + found.cFileName).c_str());
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
}

}  // namespace tamrik::windows
