// A long record's BED and GFF3 of sites, searched and written a window of bases at a time,
// are byte for byte those of the record searched whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"
#include "tests/support/random_bases.h"

namespace enzsplit::enzcat {
namespace {

// Bases the same every time, from a seed.
std::string Bases(std::size_t size, std::uint32_t seed) {
  return RandomBases(size, seed);
}

// Sites every few bases, read on both strands, palindromic and not, with cuts outside the site
// and on both sides of it, each at many offsets from the windows' ends.
std::string DenseBases(std::size_t size) {
  const std::vector<std::string> sites = {"GAATTC",          "GGATG",  "CATCC",
                                          "GCCAAAAAGGC",     "GAGACC", "GGTCTC",
                                          "CCAGTGCATGCATGG", "AGCT",   "GAACNNNNNNTAC"};
  std::string bases;
  for (std::uint32_t k = 0; bases.size() < size; ++k) {
    bases += Bases(k % 5, k) + sites[k % sites.size()];
  }
  return bases;
}

struct WindowCase {
  const char* name;
  std::vector<std::string> options;
};

class MapWindows : public Map, public ::testing::WithParamInterface<WindowCase> {
 protected:
  MapWindows() {
    files_.SetFile(
        "lab.enz",
        Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") + RebaseEnzyme("FokI", "GGATG(9/13)") +
                 RebaseEnzyme("BglI", "GCCNNNN^NGGC") + RebaseEnzyme("NotI", "GC^GGCCGC") +
                 RebaseEnzyme("BsaI", "GGTCTC(1/5)") + RebaseEnzyme("XcmI", "CCANNNNN^NNNNTGG") +
                 RebaseEnzyme("AluI", "AG^CT") + RebaseEnzyme("BaeI", "(10/15)ACNNNNGTAYC(12/7)")));
    // A circle with sites across its origin: NotI's, XcmI's and EcoRI's halves at each end,
    // and FokI's cuts that pass the origin from a site before it.
    const std::string circle = "GGCCGC" + Bases(40, 9) + "GGATG" + Bases(3, 4) + "CCAGTGCAT" +
                               DenseBases(3000) + "GCATGGGCGAATTCGGATG" + Bases(4, 2) + "GC";
    files_.SetFile("circle.fa", ">circle of NotI\n" + circle + "\n");
    files_.SetFile("records.fa", ">long one\n" + DenseBases(20000) +
                                     "\n>short\nGAATTCAGCT\n>two\n" + DenseBases(9000) + "\n");
  }
};

// ENZCAT_PIECE_BASES for the scope: windows (and pieces) of so many bases.
class WindowBases {
 public:
  explicit WindowBases(const char* bases) { ::setenv("ENZCAT_PIECE_BASES", bases, 1); }
  ~WindowBases() { ::unsetenv("ENZCAT_PIECE_BASES"); }
  WindowBases(const WindowBases&) = delete;
  WindowBases& operator=(const WindowBases&) = delete;
};

TEST_P(MapWindows, WriteWhatOneWindowWrites) {
  std::vector<std::string> arguments = {"map", "-j", "1"};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  std::string whole;
  {
    // Windows longer than the records: each record searched whole.
    const WindowBases one("100000000");
    ASSERT_EQ(RunEnzcat(Io(), arguments), 0) << Err();
    whole = Out();
  }
  ASSERT_GT(whole.size(), 500u);
  for (const char* bases : {"1", "7", "15", "16", "50", "997", "4096"}) {
    const WindowBases windows(bases);
    files_.SetFile("stdout", "");
    ASSERT_EQ(RunEnzcat(Io(), arguments), 0) << Err();
    EXPECT_EQ(Out(), whole) << "windows of " << bases;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SitesInWindows, MapWindows,
    ::testing::Values(
        WindowCase{"BedLinear", {"--format", "bed", "--linear", "lab.enz", "records.fa"}},
        WindowCase{"Gff3Linear", {"--format", "gff3", "--linear", "lab.enz", "records.fa"}},
        WindowCase{"BedCircular", {"--format", "bed", "--circular", "lab.enz", "circle.fa"}},
        WindowCase{"Gff3Circular", {"--format", "gff3", "--circular", "lab.enz", "circle.fa"}},
        // GFF3 numbers the run's sites: records and files one after another.
        WindowCase{"Gff3Records",
                   {"--format", "gff3", "--circular", "lab.enz", "records.fa", "circle.fa"}},
        WindowCase{"BedRecords", {"--format", "bed", "lab.enz", "circle.fa", "records.fa"}},
        // Filters need each enzyme's every cut over the record before a line is written.
        WindowCase{"BedOfUniqueCutters",
                   {"--format", "bed", "--cuts", "1-40", "--circular", "lab.enz", "circle.fa"}},
        WindowCase{"Gff3Cutting",
                   {"--format", "gff3", "--cutting", "100-2900", "lab.enz", "circle.fa"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
