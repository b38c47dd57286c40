#pragma once

#include "catalogue/enzyme_catalogue.h"

namespace enzsplit {

// Complement of one sequence character: A-T, C-G, P-Q, V-W, 1-4, 2-3; R, S, N and every other
// character (small letters, blanks, slashes) are their own complement.
char ComplementOf(char base);

// Weight of one character in the effective length: 1 for A, C, G, T, 0.5 for the two-base codes
// P, Q, R, S, V, W, and 0 for everything else.
double WeightOf(char base);

EntrySite ReverseComplement(const EntrySite& site);
bool IsPalindromicSite(const EntrySite& site);
// A sum of weights 1, 0.5 and 0: always a whole multiple of one half, held exactly.
double EffectiveLength(const EntrySite& site);

}  // namespace enzsplit
