// FASTA and FASTQ, read as FASTA and FASTQ: a FASTA record is its '>' line and the lines up to
// the next; a FASTQ record its '@' line, its bases up to the '+' line, and as many quality
// values as bases.
#include "sequence/record_reader.h"
#include "text/visible_text.h"

namespace enzsplit {
namespace {

// The header's first word, after its mark ('>' or '@').
std::string FirstWord(std::string_view header) {
  // The caller guarantees a mark to remove: both readers test for it or get a line known to start
  // with it. Without a blank, find_first_of gives npos and the whole rest is the name; ">seq1
  // human" gives "seq1", and "> seq1" an empty name.
  header.remove_prefix(1);
  return std::string(header.substr(0, header.find_first_of(" \t")));
}

// A FASTA record has no end mark, so its end shows only when the next '>' line has been read. That
// line is kept in header_ and opens the record of the following call.
class FastaReader final : public SequenceInput::Reader {
 public:
  using Reader::Reader;

  SequenceInput::Step Next(SequenceRecord& record, SequenceFailure& failure) override {
    using Step = SequenceInput::Step;
    using Status = LineReader::Status;
    // Only the first call fetches a header for itself; later calls find theirs left in header_ by
    // the call before.
    if (!started_) {
      started_ = true;
      // The layout was told from the first line that is not blank: its '>'.
      bool cut = false;
      const Status status = NextFilledLine(header_, cut);
      if (status == Status::EndOfData) return Step::End;
      if (status != Status::Line) return LineFailed(status, failure);
      if (cut) return Broken(failure, AtLine() + "a header line longer than 65536 bytes");
      haveHeader_ = true;
    }
    // False once the data ended inside the last record, so further calls keep answering End
    // without reading.
    if (!haveHeader_) return Step::End;
    // The name must be taken before the loop, which overwrites header_ when it meets the next '>'
    // line.
    StartRecord(record, FirstWord(header_));
    for (;;) {
      std::string_view piece;
      bool ended = false;
      Status status = lines_.NextPiece(piece, ended);
      // The end of the data closes the last record, even one with a header and no line after it.
      if (status == Status::EndOfData) {
        haveHeader_ = false;
        return Finish(record, failure);
      }
      if (status != Status::Line) return LineFailed(status, failure);
      if (piece.starts_with('>')) {
        // The first piece alone may pass the limit, so cut starts from its size before the rest of
        // the line is added.
        bool cut = piece.size() > kLongestHeaderLine;
        header_.assign(piece.substr(0, kLongestHeaderLine));
        status = lines_.AppendRest(header_, kLongestHeaderLine, cut);
        if (status != Status::Line) return LineFailed(status, failure);
        if (cut) return Broken(failure, AtLine() + "a header line longer than 65536 bytes");
        // This finishes the record before the header just read; haveHeader_ stays true for the
        // next call.
        return Finish(record, failure);
      }
      if (!TakeBaseLine(piece, ended, record.name, failure)) return Step::Failed;
    }
  }

 private:
  std::string header_;
  bool started_ = false;
  bool haveHeader_ = false;
};

// Hands out reads that have bases; a read without any is stepped over and only counted, so a
// caller that wants to report them asks emptyReads().
class FastqReader final : public SequenceInput::Reader {
 public:
  using Reader::Reader;

  SequenceInput::Step Next(SequenceRecord& record, SequenceFailure& failure) override {
    for (;;) {
      bool empty = false;
      const SequenceInput::Step step = NextRead(record, failure, empty);
      // The end of the data and failures leave empty false, so they reach the caller from here
      // too.
      if (!empty) return step;
      ++emptyReads_;
    }
  }
  std::size_t emptyReads() const override { return emptyReads_; }

 private:
  // The next read; `empty` when it has no bases, and nothing is handed out.
  SequenceInput::Step NextRead(SequenceRecord& record, SequenceFailure& failure, bool& empty) {
    using Step = SequenceInput::Step;
    using Status = LineReader::Status;
    std::string header;
    bool cut = false;
    Status status = NextFilledLine(header, cut);
    if (status == Status::EndOfData) return Step::End;
    if (status != Status::Line) return LineFailed(status, failure);
    if (!header.starts_with('@')) {
      return Broken(failure, AtLine() + "a FASTQ record must start with an '@' line");
    }
    if (cut) return Broken(failure, AtLine() + "a header line longer than 65536 bytes");
    StartRecord(record, FirstWord(header));
    // Kept now because the reader's line number moves on, and a read found cut short is reported
    // by the line it began on.
    const long headerLine = lines_.lineNumber();
    const auto cutShort = [&] {
      return Broken(failure, "the read " + VisibleText(record.name) + " of line " +
                                 std::to_string(headerLine) + " is cut short");
    };
    for (;;) {
      std::string_view piece;
      bool ended = false;
      status = lines_.NextPiece(piece, ended);
      if (status == Status::EndOfData) return cutShort();
      if (status != Status::Line) return LineFailed(status, failure);
      // The '+' line ends the bases. Whatever follows the mark is skipped, so a name repeated
      // there is not compared with the header's.
      if (piece.starts_with('+')) {
        status = lines_.SkipRest();
        if (status != Status::Line) return LineFailed(status, failure);
        break;
      }
      if (!TakeBaseLine(piece, ended, record.name, failure)) return Step::Failed;
    }
    // As many quality values as bases, on one line or several (a quality line may start with
    // '@' or '+': it is counted, not judged), each line counted whole.
    const std::size_t bases = bases_.bases().size();
    std::size_t quality = 0;
    // With no bases the loop does not run, and no quality line is read for such a read.
    while (quality < bases) {
      std::string_view piece;
      bool ended = false;
      status = lines_.NextPiece(piece, ended);
      if (status == Status::EndOfData) return cutShort();
      // The rest of the line is skipped first, so that a quality line longer than one piece adds
      // its full length, once.
      if (status == Status::Line) status = lines_.SkipRest();
      if (status != Status::Line) return LineFailed(status, failure);
      quality += lines_.fullLength();
    }
    // The loop ends at or above the number of bases, so only too many values arrive here: 100
    // bases with quality lines of 60 and 50 give 110. Too few run on into the following lines or
    // end as a read cut short.
    if (quality != bases) {
      return Broken(failure, AtLine() + "the read " + VisibleText(record.name) + " has " +
                                 std::to_string(bases) + " bases and " + std::to_string(quality) +
                                 " quality values");
    }
    empty = bases == 0;
    // Refused is only a filler for an empty read: Next looks at empty first and never passes this
    // step on.
    return empty ? Step::Refused : Finish(record, failure);
  }

  std::size_t emptyReads_ = 0;
};

// Takes the whole input as one record under the name given by the caller, since there is no header
// line to take one from.
class PlainReader final : public SequenceInput::Reader {
 public:
  PlainReader(LineReader& lines, BaseBuffer& bases, std::string name)
      : Reader(lines, bases), name_(std::move(name)) {}

  SequenceInput::Step Next(SequenceRecord& record, SequenceFailure& failure) override {
    if (done_) return SequenceInput::Step::End;
    // Set before anything is read, so a call after a failure answers End and does not start a
    // second record from the middle of the data.
    done_ = true;
    StartRecord(record, name_);
    for (;;) {
      std::string_view piece;
      bool ended = false;
      const LineReader::Status status = lines_.NextPiece(piece, ended);
      if (status == LineReader::Status::EndOfData) return Finish(record, failure);
      if (status != LineReader::Status::Line) return LineFailed(status, failure);
      if (!TakeBaseLine(piece, ended, record.name, failure)) return SequenceInput::Step::Failed;
    }
  }

 private:
  std::string name_;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<SequenceInput::Reader> MakeFastaReader(LineReader& lines, BaseBuffer& bases) {
  return std::make_unique<FastaReader>(lines, bases);
}

std::unique_ptr<SequenceInput::Reader> MakeFastqReader(LineReader& lines, BaseBuffer& bases) {
  return std::make_unique<FastqReader>(lines, bases);
}

std::unique_ptr<SequenceInput::Reader> MakePlainReader(LineReader& lines, BaseBuffer& bases,
                                                       std::string name) {
  return std::make_unique<PlainReader>(lines, bases, std::move(name));
}

}  // namespace enzsplit
