#pragma once

#include <string>

#include "compression/input_kind.h"

namespace enzsplit::enzcat {

// Where an input is given on a command line, by what is read there.
enum class Operand {
  Catalogue,             // check's FILE, diff's OLD and NEW
  NameList,              // import --names
  MapNameList,           // map --enzymes @FILE
  Rebase,                // import's and suppliers' WITHREFM, check --against, map --rebase
  MapEnzymes,            // map's ENZYMES: a catalogue or REBASE's file
  MapEnzymesWithRebase,  // map's ENZYMES with --rebase: a catalogue or a names list
  Sequence,              // map's SEQUENCE
};

// What is said after an input's name when an input of `format` does not belong where it was
// given, naming what it is and where it belongs (" is a GenBank file: ENZYMES comes first",
// ":1: binary data (a NUL byte): not a text file"); "" when it belongs there. Every command
// refuses an input in these words.
std::string KindRefusal(const InputFormat& format, Operand operand);

}  // namespace enzsplit::enzcat
