#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/sources/asked_enzymes.h"
#include "enzyme/enzyme.h"
#include "rebase/withrefm_reader.h"

namespace enzsplit::enzcat {

// Where map's enzymes come from and which of them it takes.
struct EnzymeChoice {
  std::string path;             // ENZYMES: a catalogue, a withrefm file or EMBOSS's pattern file
  std::string rebase;           // --rebase: REBASE's file giving a catalogue's enzymes their cuts
  bool commercialOnly = false;  // --commercial
  std::string suppliers;        // --supplier LETTERS
  std::string reference;        // --reference: EMBOSS's reference file, when not beside its
                                // pattern file
  std::string names;            // --enzymes as given: NAME,... or @FILE
  // The names asked for: --enzymes', then each --digest's in turn. Each is matched among the
  // enzymes' own spellings as import --names matches a list's names.
  std::vector<AskedName> asked;
  bool onlyAsked = false;          // only the enzymes asked for are mapped (held and searched)
  bool onlyAskedOfRebase = false;  // the same when ENZYMES is REBASE's file itself
};

// Every file the enzymes may be read from: ENZYMES, --rebase's file, --enzymes' @FILE, and the
// files EMBOSS keeps beside a pattern file (or --reference's), so that no output replaces one of
// them.
std::vector<std::string> EnzymeInputs(const EnzymeChoice& choice);

// One enzyme as map shows it: its name, the sites it recognizes (REBASE gives a few enzymes two),
// and what REBASE says of it.
struct MapEnzyme {
  std::string name;                  // as it may go to a terminal
  std::vector<std::uint32_t> sites;  // into MapEnzymes::sites
  std::string suppliers;             // REBASE's letters
  std::string methylation;           // REBASE's methylation field
};

struct MapEnzymes {
  std::vector<EnzymeSite> sites;
  std::vector<MapEnzyme> enzymes;
  std::vector<Supplier> suppliers;  // the letters REBASE's file names
  bool fromRebase = false;          // suppliers and methylation are REBASE's
  // Per name of EnzymeChoice::asked, the index of the enzyme it chose, or kNotChosen (a name of
  // --enzymes whose enzyme is left out, told).
  std::vector<std::uint32_t> asked;
};

// How many sites map searches at most: a whole REBASE release has some thousands. The tables of
// the search grow with them, so a file of endless records is refused rather than read for ever.
inline constexpr std::size_t kMostMappedSites = 100000;
// How many entries the search's tables may have, some 50 bytes each: a whole release needs some
// hundred thousand; sites of many N's stand for many base strings each.
inline constexpr std::size_t kMostSearchEntries = std::size_t{1} << 24;

// Reads the enzymes to map: a catalogue as enzsplit reads it, or a REBASE file (withrefm or
// EMBOSS's), told by the front door from its content (gzip, bzip2, xz or zstd too); with
// --rebase, a catalogue or a names list whose names REBASE's file gives sites. The names asked
// for are looked up among them (with onlyAsked, REBASE's other records are passed over as they
// stream past, unread and untold, and a catalogue's other entries dropped once read). 0 read, 1
// read but entries were left out or differ from REBASE (told on standard error), 2 nothing to
// map or an asked name not there (told).
int ReadMapEnzymes(const CommandIo& io, const EnzymeChoice& choice, MapEnzymes& enzymes);

}  // namespace enzsplit::enzcat
