#include "console/file_errors.h"

#include "platform/io_codes.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

// An action text longer than this names the file by its name and extension
// alone instead of its whole path.
constexpr unsigned kLongestActionText = 76;

// The verb that follows "/" + `abbreviation` in FileVerbs, up to the next "/".
ShortText<12> ExpandVerb(TextView abbreviation) {
  const TextView verbs = FileVerbs;
  const int found = verbs.Find('/' + abbreviation);
  if (found < 0) return {};
  const TextView rest = verbs.From(static_cast<unsigned>(found) + 1);
  const int end = rest.Find('/');
  return end < 0 ? rest : rest.First(static_cast<unsigned>(end));
}

}  // namespace

bool IoSucceeded() {
  return platform::TakeIoResult() == 0;
}

bool CreateTextFile(platform::TextFile& file, TextView name) {
  platform::Bind(file, name);
  platform::Create(file, platform::OnFailure::kRecord);
  return IoSucceeded();
}

ShortText<80> FileActionText(TextView verb, TextView file) {
  const ShortText<12> used_verb = verb.Length() < 2 ? ExpandVerb(verb) : ShortText<12>(verb);
  const TextView path = file.First(80);
  // At most 21 + 80 characters: the join is never cut.
  const Text action = "Can not " + used_verb + " ";
  if (action.Length() + path.Length() <= kLongestActionText) return action + path;
  return action + NameAndExt(path);
}

ShortText<80> FileErrorText(std::int16_t code) {
  LastIoCode = code;
  struct Wording {
    std::uint16_t code;
    TextView text;
  };
  static constexpr Wording kWordings[] = {
      {platform::kFileNotFound, "File not found"},
      {platform::kPathNotFound, "Invalid path or file name"},
      {platform::kTooManyOpenFiles, "Too many open files (try increasing FILES= in CONFIG.SYS)"},
      {platform::kAccessDenied, "File access denied"},
      {platform::kInvalidHandle, "Invalid file handle"},
      {platform::kInsufficientMemory, "Insufficient memory"},
      {platform::kReadPastEnd, "Attempt to read past end of file"},
      {platform::kDiskFull, "Disk is full"},
      {platform::kDeviceNotReady, "Device not ready"},
  };
  for (const Wording& wording : kWordings) {
    if (code == wording.code) return wording.text;
  }
  if (code >= platform::kFileNotAssigned && code <= platform::kFileNotOpenForOutput) {
    return "File not prepared for operation (RC=" + IntToText(code) + ")";
  }
  return "Return code = " + IntToText(code);
}

ShortText<80> LastFileErrorText() {
  return FileErrorText(LastIoCode);
}

}  // namespace tamrik
