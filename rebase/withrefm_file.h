#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compression/input_kind.h"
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
    SupplierFileBroken,  // EMBOSS's supplier file beside it is not one (`error`, `mismatchFile`)
    WrongKind            // the file is of another kind (`format`): nothing was read
  } status = Status::Read;
  bool emboss = false;           // the file was EMBOSS's pattern file
  std::string reference;         // EMBOSS: the reference file beside it ("" when none can be told)
  bool referenceRead = false;    // EMBOSS: the supplier letters were read from it
  std::string referenceProblem;  // EMBOSS: why not, when the file is named but was not read
  WithrefmError error{0, {}};    // when Malformed
  int errorNumber = 0;           // when Failed: the errno of the file call
  std::string problem;           // when Failed otherwise: what is said after the file's name
                                 // (": the gzip file is cut short")
  InputFormat format;            // what the front door took the file for, and its compression
  std::string failedPath;        // when Failed on a file beside it, that file
  std::string mismatchFile;      // when ReferenceMismatch: the reference or the pattern file
  std::vector<Supplier> suppliers;  // when Read: the header's supplier letters
  bool namesUntracked = false;      // when Read: records past RecordNames::kCapacity were
                                    // not checked for a repeated name
};

// Reads the withrefm file at `path` in one pass, handing each record to `onRecord` as it is read.
// EMBOSS's pattern file (embossre.enz, emboss_e.NNN) is read the same way, told apart by its
// content by the front door, which opens either (gzip, bzip2, xz or zstd too); a file of another
// kind (a catalogue, a GenBank file) is not read (WrongKind); its supplier letters and names come
// from the reference and supplier files beside it when they are there, and must be when
// `needSupplierLetters`. `reference`, when given, is the reference file to read instead of the one
// the pattern file's name tells. A record whose name an earlier record has goes to `onRepeat`
// instead, with the line of the first: every command keeps the first record of a name, as REBASE
// means one enzyme a name. Names are tracked for the first RecordNames::kCapacity records.
WithrefmPass ReadWithrefmFile(
    FileSystem& files, const std::string& path,
    const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long firstLine)>& onRepeat = {},
    bool needSupplierLetters = false, const std::string& reference = {});

struct OpenedInput;

// ReadWithrefmFile over a file the front door has opened and judged REBASE's (`input`); `path`
// names it and the files beside it.
WithrefmPass ReadWithrefmText(
    FileSystem& files, const std::string& path, OpenedInput& input,
    const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long firstLine)>& onRepeat = {},
    bool needSupplierLetters = false, const std::string& reference = {});

}  // namespace enzsplit
