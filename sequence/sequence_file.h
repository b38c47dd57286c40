#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace enzsplit {

// One sequence of a file, as mapping needs it.
struct SequenceRecord {
  std::string name;  // FASTA: the header's first word; GenBank: the LOCUS name; EMBL: the ID
                     // name; a plain file of bases: the file's name
  // The bases as the file writes them, upper or lower case, blanks and digits removed; valid
  // while the record is handed on (the FASTA reader's own buffer, or `storage`).
  std::string_view bases;
  bool circular = false;  // the LOCUS or ID line says "circular"
  std::string storage;
};

// Why a sequence file was not read whole: a failed file call (`errorNumber`), or what is wrong
// with its content (`problem`, with errorNumber 0).
struct SequenceFailure {
  int errorNumber = 0;
  std::string problem;
  explicit operator bool() const { return errorNumber != 0 || !problem.empty(); }
};

// Reads every sequence of the file at `path` ("-": standard input) and hands each to `onRecord`
// as it is read: FASTA (one record or many), GenBank, EMBL, or a plain file of bases, told apart
// by their content, and each of them gzip- or bzip2-compressed.
SequenceFailure ReadSequenceFile(FileSystem& files, const std::string& path,
                                 const std::function<void(SequenceRecord&)>& onRecord);

}  // namespace enzsplit
