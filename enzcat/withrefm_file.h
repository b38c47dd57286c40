#pragma once

#include <functional>
#include <string>
#include <vector>

#include "enzcat/command_io.h"
#include "enzcat/withrefm_reader.h"
#include "files/file_system.h"

namespace enzsplit::enzcat {

// How a streaming pass over a withrefm file ended.
struct WithrefmPass {
  enum class Status { Read, Malformed, Failed } status = Status::Read;
  WithrefmError error{0, {}};       // when Malformed
  int errorNumber = 0;              // when Failed: the errno of the file call
  std::vector<Supplier> suppliers;  // when Read: the header's supplier letters
  bool namesUntracked = false;      // when Read: records past RecordNames::kCapacity were
                                    // not checked for a repeated name
};

// Reads the withrefm file at `path` in one pass, handing each record to `onRecord` as it is read.
// A record whose name an earlier record has goes to `onRepeat` instead, with the line of the
// first: every command keeps the first record of a name, as REBASE means one enzyme a name.
// Names are tracked for the first RecordNames::kCapacity records.
WithrefmPass ReadWithrefmFile(
    FileSystem& files, const std::string& path,
    const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long firstLine)>& onRepeat = {});

// Tells on standard error why a pass did not read the file whole: "PATH:LINE: not a withrefm
// file as expected: WHY", then `consequence` ("; nothing written"), or the system's error text.
void ReportWithrefmFailure(const CommandIo& io, const std::string& path, const WithrefmPass& pass,
                           std::string_view consequence);

}  // namespace enzsplit::enzcat
