#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rebase/emboss_files.h"
#include "rebase/withrefm_reader.h"
#include "text/line_reader.h"
#include "text/source_reader.h"
#include "text/text_input.h"

namespace enzsplit {

// The cut pairs of EMBOSS's cut positions: `cuts` is 0 (unknown), 2 or 4, and c1 to c4 are the
// file's top (5') and bottom (3') strand positions, a cut being to the right of the residue
// numbered, the pattern's first residue 1 and the one before it -1 (there is no 0).
std::vector<CutPair> EmbossCutPairs(int cuts, long c1, long c2, long c3, long c4);

// Reads EMBOSS's pattern file (embossre.enz as rebaseextract writes it, or REBASE's
// emboss_e.NNN) one enzyme at a time: '#' lines are comments; every other line is a name, a
// pattern, its length, the number of cuts, whether blunt, and four cut positions, separated by
// blanks or tabs. Each line is read into the enzyme model at once, its numbers never written
// as notation to be read again (its site is shown as REBASE writes it, so that both layouts
// quote a site alike); an enzyme with several sites stands on consecutive lines of one name and
// becomes one record of those sites, its text the sites separated by commas, as withrefm writes
// them. The supplier letters come from `reference`, by name, when it was read; an enzyme it does
// not list stops the reading (Malformed, with unlisted() true). Malformed, with a line number: a
// line of another form (its numbers read as ReadWholeNumber reads them) or whose fields
// contradict its pattern, sites of one name past kLongestTextLine bytes, binary data, a last line
// without its line end, and a file without any enzyme.
class EmbossPatternReader {
 public:
  using Status = WithrefmReader::Status;

  EmbossPatternReader(SourceReader& source, const EmbossReference* reference)
      : lines_(source, kLongestTextLine, LineReader::CtrlZ::Binary), reference_(reference) {}

  Status Next(RebaseRecord& record);
  const WithrefmError& error() const { return error_; }
  // The reading stopped at an enzyme the reference file does not list.
  bool unlisted() const { return unlisted_; }

 private:
  Status Malformed(long line, std::string message);
  // Parses one pattern line into `record`; false with error_ set when it is not one.
  bool Parse(std::string_view line, long number, RebaseRecord& record);

  LineReader lines_;
  const EmbossReference* reference_;
  ReadBuffer line_;
  RebaseRecord pending_;  // the enzyme being gathered, its next line may add a site
  bool hasPending_ = false;
  bool ended_ = false;
  bool unlisted_ = false;
  long records_ = 0;
  WithrefmError error_{0, {}};
};

}  // namespace enzsplit
