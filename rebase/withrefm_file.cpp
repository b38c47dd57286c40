#include "rebase/withrefm_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "compression/opened_input.h"
#include "rebase/emboss_files.h"
#include "rebase/emboss_pattern_reader.h"
#include "rebase/record_names.h"
#include "text/source_reader.h"
#include "text/text_start.h"

namespace enzsplit {
namespace {

// Hands every record `reader` reads to `onRecord`, or to `onRepeat` when its name came before.
template <typename Reader>
WithrefmPass::Status HandOutRecords(
    Reader& reader, WithrefmPass& pass, const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long)>& onRepeat) {
  RebaseRecord record;
  RecordNames names;
  for (;;) {
    switch (reader.Next(record)) {
      case WithrefmReader::Status::Record:
        if (const long first = names.FirstLineOf(record.name, record.nameLine); first == 0) {
          onRecord(record);
        } else if (onRepeat) {
          onRepeat(record, first);
        }
        continue;
      case WithrefmReader::Status::End:
        pass.namesUntracked = names.full();
        return WithrefmPass::Status::Read;
      case WithrefmReader::Status::Malformed:
        pass.error = reader.error();
        return WithrefmPass::Status::Malformed;
      case WithrefmReader::Status::Failed:
        return WithrefmPass::Status::Failed;
    }
  }
}

// A file beside the pattern file that cannot be read: false, with what failed in `pass`.
bool FailedBeside(WithrefmPass& pass, const std::string& path, const InputFailure& failure) {
  pass.status = WithrefmPass::Status::Failed;
  pass.errorNumber = failure.errorNumber;
  pass.problem = failure.problem;
  pass.failedPath = path;
  return false;
}

// The supplier letters and names EMBOSS keeps beside its pattern file, as far as they are there.
// False when a file is there but cannot be read (the errno in `pass`), or when the reference file
// is not in its layout (status ReferenceMismatch).
bool ReadCompanions(FileSystem& files, const std::string& path, const std::string& named,
                    WithrefmPass& pass, EmbossReference& reference) {
  const EmbossCompanions companions = CompanionsOf(path, named);
  pass.reference = companions.reference;
  FileStatus status;
  const auto there = std::find_if(
      companions.suppliers.begin(), companions.suppliers.end(),
      [&](const std::string& suppliers) { return files.Status(suppliers.c_str(), status) == 0; });
  if (there != companions.suppliers.end()) {
    // A supplier file that cannot be read, or is not one, is told: its letters decide what
    // --supplier selects and which letters the reference file may use.
    long badLine = 0;
    const InputFailure failure = ReadEmbossSuppliers(files, *there, pass.suppliers, badLine);
    if (failure.errorNumber != 0 || !failure.problem.empty()) {
      return FailedBeside(pass, *there, failure);
    }
    if (failure.notText || badLine != 0) {
      pass.status = WithrefmPass::Status::SupplierFileBroken;
      pass.error = failure.notText ? WithrefmError{failure.line, NotTextReason(failure.reason)}
                                   : WithrefmError{badLine,
                                                   "not a supplier line (a letter, a blank, the "
                                                   "supplier's name)"};
      pass.mismatchFile = *there;
      return false;
    }
  }
  if (companions.reference.empty()) return true;
  // A reference file named "-" is standard input, read as any input operand is.
  if (companions.reference != "-" && files.Status(companions.reference.c_str(), status) != 0) {
    pass.referenceProblem = std::string("cannot be read: ") + std::strerror(errno);
    return true;
  }
  const InputFailure failure =
      ReadEmbossReference(files, companions.reference, pass.suppliers, reference);
  if (failure.errorNumber != 0 || !failure.problem.empty()) {
    return FailedBeside(pass, companions.reference, failure);
  }
  if (failure.notText) reference.mismatch = {failure.line, NotTextReason(failure.reason)};
  if (reference.mismatch.line != 0) {
    pass.status = WithrefmPass::Status::ReferenceMismatch;
    pass.error = reference.mismatch;
    pass.mismatchFile = companions.reference;
    return false;
  }
  pass.referenceRead = true;
  return true;
}

}  // namespace

WithrefmPass ReadWithrefmFile(FileSystem& files, const std::string& path,
                              const std::function<void(const RebaseRecord&)>& onRecord,
                              const std::function<void(const RebaseRecord&, long)>& onRepeat,
                              bool needSupplierLetters, const std::string& namedReference) {
  WithrefmPass pass;
  OpenedInput input = OpenInputFile(files, path);
  pass.format = input.format;
  if (!input) {
    pass.status = WithrefmPass::Status::Failed;
    pass.errorNumber = input.failure.errorNumber;
    pass.problem = input.failure.problem;
    return pass;
  }
  if (!ReadsAsRebase(input.format.kind)) {
    pass.status = WithrefmPass::Status::WrongKind;
    return pass;
  }
  return ReadWithrefmText(files, path, input, onRecord, onRepeat, needSupplierLetters,
                          namedReference);
}

WithrefmPass ReadWithrefmText(FileSystem& files, const std::string& path, OpenedInput& input,
                              const std::function<void(const RebaseRecord&)>& onRecord,
                              const std::function<void(const RebaseRecord&, long)>& onRepeat,
                              bool needSupplierLetters, const std::string& namedReference) {
  SourceReader source(files);
  WithrefmPass pass;
  pass.format = input.format;
  // The layout is told by the content, whatever the file's name: EMBOSS's pattern file starts
  // with its '#' comments, a withrefm file with REBASE's text header.
  pass.emboss = input.format.kind == InputKind::EmbossPattern;
  source.OpenSource(*input.text);
  if (pass.emboss) {
    EmbossReference reference;
    if (!ReadCompanions(files, path, namedReference, pass, reference)) return pass;
    if (needSupplierLetters && !pass.referenceRead) {
      pass.status = WithrefmPass::Status::NoReference;
      return pass;
    }
    EmbossPatternReader reader(source, pass.referenceRead ? &reference : nullptr);
    pass.status = HandOutRecords(reader, pass, onRecord, onRepeat);
    if (reader.unlisted()) {
      pass.status = WithrefmPass::Status::ReferenceMismatch;
      pass.mismatchFile = path;
    }
  } else {
    WithrefmReader reader(source);
    pass.status = HandOutRecords(reader, pass, onRecord, onRepeat);
    if (pass.status == WithrefmPass::Status::Read) pass.suppliers = reader.suppliers();
  }
  if (pass.status == WithrefmPass::Status::Failed) {
    const InputFailure failure = ReadFailure(*input.text, source.failure().errorNumber);
    pass.errorNumber = failure.errorNumber;
    pass.problem = failure.problem;
    return pass;
  }
  if (pass.status == WithrefmPass::Status::Read && input.text->Close() != 0) {
    pass.status = WithrefmPass::Status::Failed;
    pass.errorNumber = errno;
  }
  return pass;
}

}  // namespace enzsplit
