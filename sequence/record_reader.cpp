/*
 * Shared steps by which the layout readers turn lines into a record: they find header lines,
 * append lines of bases to one buffer, and let Finish judge the result. The record only views that
 * buffer, so Finish belongs after the last line of bases and before the next StartRecord, which
 * clears it. Trouble while reading gives Failed or false with the reason in `failure`; a record
 * read to its end but unfit for mapping is Refused, so the next one may still be read.
 */
#include "sequence/record_reader.h"

#include "text/text_input.h"
#include "text/visible_text.h"
#include "text/with_commas.h"

namespace enzsplit {
namespace {

// `c` as a message shows it: in single quotes, as VisibleText shows a byte that is no text.
std::string Quoted(char c) {
  std::string shown(1, '\'');
  shown += VisibleText(std::string_view(&c, 1));
  shown += '\'';
  return shown;
}

}  // namespace

LineReader::Status SequenceInput::Reader::NextFilledLine(std::string& line, bool& cut) {
  for (;;) {
    const LineReader::Status status = lines_.Next(line, kLongestHeaderLine, cut);
    // The end of the file and read failures leave the loop too, so the status must be checked
    // before `line` is used.
    if (status != LineReader::Status::Line || line.find_first_not_of(" \t") != std::string::npos) {
      return status;
    }
  }
}

SequenceInput::Step SequenceInput::Reader::Broken(SequenceFailure& failure, std::string problem) {
  failure = {0, std::move(problem)};
  return Step::Failed;
}

SequenceInput::Step SequenceInput::Reader::LineFailed(LineReader::Status status,
                                                      SequenceFailure& failure) {
  if (status == LineReader::Status::Binary) {
    return Broken(failure, AtLine() + NotTextReason(lines_.notText()) + ": not a sequence file");
  }
  // The problem stays empty because SequenceInput::Next words a failure with an error number
  // itself.
  failure = {lines_.failure().errorNumber, ""};
  return Step::Failed;
}

bool SequenceInput::Reader::TakePieces(std::string_view piece, const std::string& name,
                                       SequenceFailure& failure, BaseLineNumber* number) {
  if (number != nullptr) number->StartLine();
  bool ended = false;
  for (bool lineStart = true;; lineStart = false) {
    if (number != nullptr) number->ReadPiece(piece);
    if (!TakeBases(piece, lineStart, name, failure)) return false;
    // Tested only after the piece is taken, so the last one counts too: of pieces A, B and C, C
    // sets `ended` and is still appended.
    if (ended) break;
    const LineReader::Status status = lines_.NextPiece(piece, ended);
    if (status != LineReader::Status::Line) {
      LineFailed(status, failure);
      return false;
    }
  }
  if (number != nullptr) number->EndLine();
  return true;
}

bool SequenceInput::Reader::NotTaken(BaseBuffer::Added added, bool lineStart,
                                     const std::string& name, SequenceFailure& failure) {
  switch (added) {
    case BaseBuffer::Added::Ok:
      return true;
    case BaseBuffer::Added::TooMany:
      failure = {0, VisibleText(name) + ": more than " + WithCommas(bases_.bound()) +
                        " bases, the most a sequence may have here: not read further"};
      return false;
    case BaseBuffer::Added::NoMemory:
      failure = {0, VisibleText(name) + ": out of memory after " +
                        WithCommas(bases_.bases().size()) + " bases: not read further"};
      return false;
    case BaseBuffer::Added::NotABase:
      break;
  }
  const char c = bases_.offending();
  std::string problem = AtLine() + Quoted(c) + " is no base";
  if (c == '*') {
    problem = AtLine() + "'*' inside the sequence: only a closing '*' is read (as no base)";
  } else if ((c == '+' || c == '@') && bases_.offendingAt() == 0 && lineStart) {
    // A later piece of a long line also has an offset 0, so `lineStart` must hold as well before
    // the mark is said to open a line.
    problem += " (a FASTQ file's mark: FASTQ is read only as a file of its own)";
  }
  failure = {0, problem + " in " + VisibleText(name)};
  return false;
}

SequenceInput::Step SequenceInput::Reader::Finish(SequenceRecord& record,
                                                  SequenceFailure& failure) {
  record.bases = bases_.bases();
  // Tested before the protein checks, so a protein record without letters is reported as having no
  // sequence.
  if (record.bases.empty()) {
    failure = {0, VisibleText(record.name) + ": no sequence"};
    return Step::Refused;
  }
  if (record.protein) {
    failure = {0, VisibleText(record.name) + ": protein, not DNA (so its first line says)"};
    return Step::Refused;
  }
  if (bases_.proteinLetters()) {
    const std::size_t at = bases_.FirstProteinLetter();
    // Positions count from 1: a letter at position 5 is bases[4].
    failure = {0, VisibleText(record.name) + ": protein, not DNA (" + Quoted(record.bases[at - 1]) +
                      " at position " + std::to_string(at) + ")"};
    return Step::Refused;
  }
  return Step::Record;
}

}  // namespace enzsplit
