#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compression/compression_kind.h"
#include "files/file_system.h"
#include "rebase/withrefm_reader.h"

namespace enzsplit {

// How a streaming pass over a withrefm file ended.
struct WithrefmPass {
  // NoReference: EMBOSS's layout, and the supplier letters were needed but its reference file
  // was not there. ReferenceMismatch: its reference file is there but does not fit it (`error`
  // tells where, in `mismatchFile`).
  enum class Status {
    Read,
    Malformed,
    Failed,
    NoReference,
    ReferenceMismatch,
    SupplierFileBroken  // EMBOSS's supplier file beside it is not one (`error`, `mismatchFile`)
  } status = Status::Read;
  bool emboss = false;           // the file was EMBOSS's pattern file
  std::string reference;         // EMBOSS: the reference file beside it ("" when none can be told)
  bool referenceRead = false;    // EMBOSS: the supplier letters were read from it
  std::string referenceProblem;  // EMBOSS: why not, when the file is named but was not read
  WithrefmError error{0, {}};    // when Malformed
  int errorNumber = 0;           // when Failed: the errno of the file call
  Compression compression = Compression::None;  // how the file is compressed
  Damage damage = Damage::None;                 // when Failed with EBADMSG: what is wrong
  std::string failedPath;                       // when Failed on a file beside it, that file
  std::string mismatchFile;         // when ReferenceMismatch: the reference or the pattern file
  std::vector<Supplier> suppliers;  // when Read: the header's supplier letters
  bool namesUntracked = false;      // when Read: records past RecordNames::kCapacity were
                                    // not checked for a repeated name
};

// Reads the withrefm file at `path` in one pass, handing each record to `onRecord` as it is read.
// EMBOSS's pattern file (embossre.enz, emboss_e.NNN) is read the same way, told apart by its
// content; its supplier letters and names come from the reference and supplier files beside it
// when they are there, and must be when `needSupplierLetters`. `reference`, when given, is the
// reference file to read instead of the one the pattern file's name tells.
// A record whose name an earlier record has goes to `onRepeat` instead, with the line of the
// first: every command keeps the first record of a name, as REBASE means one enzyme a name.
// Names are tracked for the first RecordNames::kCapacity records.
WithrefmPass ReadWithrefmFile(
    FileSystem& files, const std::string& path,
    const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long firstLine)>& onRepeat = {},
    bool needSupplierLetters = false, const std::string& reference = {});

class InputText;

// ReadWithrefmFile over a file already opened and started as `input`, whose first bytes may have
// been peeked; `path` names it and the files beside it.
WithrefmPass ReadWithrefmText(
    FileSystem& files, const std::string& path, InputText& input,
    const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long firstLine)>& onRepeat = {},
    bool needSupplierLetters = false, const std::string& reference = {});

}  // namespace enzsplit
