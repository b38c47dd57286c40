#include "catalogue/site_analysis.h"

namespace enzsplit {

char ComplementOf(char base) {
  switch (base) {
    case 'A':
      return 'T';
    case 'C':
      return 'G';
    case 'G':
      return 'C';
    case 'T':
      return 'A';
    case 'P':
      return 'Q';
    case 'Q':
      return 'P';
    case 'V':
      return 'W';
    case 'W':
      return 'V';
    case '1':
      return '4';
    case '2':
      return '3';
    case '3':
      return '2';
    case '4':
      return '1';
    default:
      return base;
  }
}

double WeightOf(char base) {
  switch (base) {
    case 'A':
    case 'C':
    case 'G':
    case 'T':
      return 1.0;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'V':
    case 'W':
      return 0.5;
    default:
      return 0.0;
  }
}

EntrySite ReverseComplement(const EntrySite& site) {
  EntrySite result = site;
  const std::size_t n = site.size();
  for (std::size_t k = 1; k <= n; ++k) result.Set(n + 1 - k, ComplementOf(site.At(k)));
  return result;
}

bool IsPalindromicSite(const EntrySite& site) {
  return ReverseComplement(site) == site;
}

double EffectiveLength(const EntrySite& site) {
  double sum = 0.0;
  for (char base : site.view()) sum += WeightOf(base);
  return sum;
}

}  // namespace enzsplit
