#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "compression/input_kind.h"
#include "compression/input_text.h"
#include "files/file_system.h"
#include "text/text_input.h"

namespace enzsplit {

// How much of an input's text is looked at to tell its kind: enough for the header of NCBI's
// release files before their first LOCUS line, and for REBASE's before its first record.
inline constexpr std::size_t kLookedAt = 65536;

// An input as the front door opened it: its text, and what it is.
struct OpenedInput {
  FileSystem* files = nullptr;
  // The text from its start (the bytes looked at are read again); null when the input could not
  // be opened or its first bytes could not be read (`failure` says why).
  std::unique_ptr<InputText> text;
  InputFormat format;
  InputFailure failure;

  explicit operator bool() const { return text != nullptr; }
  // Up to kLookedAt bytes from where reading stands: the bytes the kind was told from, before
  // the first read. False on a failed read, which the reading meets again where it reaches it.
  bool Start(std::string_view& bytes) { return text->Peek(kLookedAt, bytes); }
};

// The one way every input of enzcat is opened, whatever reads it next: `operand` ("-" is
// standard input) is opened, the first bytes of its text are read once (kLookedAt of them, or
// all there are: a pipe that gives one byte a read is read until it has them, and a gzip,
// bzip2, xz or zstd file's are those of the text it holds), and its compression and kind are
// told from them, as htslib's hts_detect_format2 tells a format.
OpenedInput OpenInputFile(FileSystem& files, const std::string& operand);

// Why a read of `text` failed with `errorNumber`: a compressed file damaged or cut short is said
// in words (": the gzip file is cut short"), anything else is the errno.
InputFailure ReadFailure(const InputText& text, int errorNumber);

using LineVisit = std::function<bool(const LineReader&, std::string_view)>;

// Reads the lines of an opened input in one streaming pass as ReadOpenedTextLines does (with
// `ctrlZ`, a catalogue's rule for a Ctrl-Z), then closes it. Binary data among its first bytes
// stops it before any line, at the line it stands on.
InputFailure ReadInputLines(OpenedInput& input, const LineVisit& visit, CtrlZStop* ctrlZ = nullptr);

// The same for the input `operand`, opened by the front door: text of any kind is read.
InputFailure ReadInputLines(FileSystem& files, const std::string& operand, const LineVisit& visit,
                            CtrlZStop* ctrlZ = nullptr);

}  // namespace enzsplit
