#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace enzsplit {

// What the first line of a GenBank or EMBL record says of it, each from its own field: a name
// "circular" or "AA" is a name, never the topology or the kind of molecule.
struct HeaderLine {
  std::string name;
  bool circular = false;
  bool protein = false;  // its length is counted in residues ("aa", "AA."), or its kind is PRT
  std::optional<std::uint64_t> length;  // the bases (or residues) it says the record has
};

// A GenBank LOCUS line: name, length and unit (bp, aa, rc), molecule type, topology, division,
// date. NCBI's fixed columns and the blank-separated fields vector editors and EnsEMBL write
// are both the fields in this order, any of the last four left out; a line too short for a
// length ("LOCUS U00096", as EMBOSS writes it) gives only the name.
HeaderLine ReadLocusLine(std::string_view line);

// An EMBL ID line, its fields told by their number: "name; SV 1; circular; genomic DNA; STD;
// PRO; 3000 BP." (since 2006), "name standard; circular DNA; PRO; 3000 BP." (before),
// IMGT's, the patent offices' and UniProt's layouts; the name is the first word.
HeaderLine ReadIdLine(std::string_view line);

// The digits of `word` as a number, at most 10^18 (more digits stay at it); nothing when it is
// not digits only.
std::optional<std::uint64_t> NumberOf(std::string_view word);

}  // namespace enzsplit
