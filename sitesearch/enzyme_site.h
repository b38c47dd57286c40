#pragma once

#include <cstdint>

#include "enzyme/enzyme.h"

namespace enzsplit {

// The sites the search takes are the enzyme model's (EnzymeSite, CutPair: enzyme/enzyme.h),
// whatever source and notation gave them; here, their letters and a sequence's as the search
// compares them.

// A base of a site or of a sequence as a set of the four bases, one bit each: A 1, C 2, G 4,
// T 8. A site position matches a sequence base when their sets share a bit; a sequence base
// other than A, C, G and T (N, IUPAC's codes) is the empty set and matches nothing.
using BaseSet = std::uint8_t;

// The set an IUPAC letter stands for (A C G T R Y W S M K B D H V N, either case); 0 for any
// other letter.
BaseSet BaseSetOfIupacLetter(char letter);
// The set a sequence letter stands for: A, C, G or T in either case; 0 for anything else.
BaseSet BaseSetOfSequenceLetter(char letter);
// The set of the complementary bases.
BaseSet ComplementSet(BaseSet set);

}  // namespace enzsplit
