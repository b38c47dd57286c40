#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit {

// One stretch of bases a feature covers, first and last base from 1. A first base past the last
// runs across the origin of a circular sequence: some programs write 3922..2 for
// join(3922..3938,1..2), and Biopython reads it so.
struct FeatureSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  friend bool operator==(const FeatureSpan&, const FeatureSpan&) = default;
};

// A feature of a GenBank or EMBL record, as a picture draws it.
struct SequenceFeature {
  std::string key;    // "CDS", "promoter", "rep_origin"
  std::string label;  // its /label (a `\` in it a blank), else /gene, else /product; or ""
  // In the order the location gives them: for a feature on the other strand, from its start
  // (the highest base) down. A feature across the origin of a circular sequence is two spans,
  // join(2900..3000,1..100).
  std::vector<FeatureSpan> spans;
  // +1 on the strand given, -1 on the other (complement), 0 on both or mixed.
  int strand = 1;
  bool namedByProduct = false;  // `label` is its /product: its gene's name names it better
};

// The spans and strand of a location ("complement(join(1..20,30..>40))"); nothing when it is
// not one this reader understands or it names another record's bases (J00194.1:100..202).
// A position between two bases (12^13) is the base before it; one-of(1888,1901) the first of
// its bases at a start, the last at an end; order() is read as join().
std::optional<SequenceFeature> ReadLocation(std::string_view location);

// The feature on a sequence of `size` bases: a span across the origin (first past last) as two
// spans, from its first base to the end and from base 1 (the other way round on the other
// strand); nothing when a span lies past the end, or runs across the origin of a linear one.
std::optional<SequenceFeature> OnSequence(const SequenceFeature& feature, std::size_t size,
                                          bool circular);

// The most features held for pictures: a chromosome's tens of thousands are, and a table of
// millions costs no more than these (the rest are counted, not held).
inline constexpr std::size_t kMostFeatures = 100000;

// How much of a feature table is read: its first `most` features held and the rest counted, or
// (`read` false) nothing at all, for an output that draws no feature.
struct FeatureBound {
  bool read = true;
  std::size_t most = kMostFeatures;
};

// Takes a feature table's lines one at a time, the columns of GenBank's layout (EMBL's "FT" read
// as two blanks): the key in columns 6-20, the location and qualifiers from column 22. Keeps
// every feature but the record's "source", with the one qualifier that names it, as many as its
// bound allows.
class FeatureTableReader {
 public:
  explicit FeatureTableReader(FeatureBound bound = {}) : bound_(bound) {}
  void Line(std::string_view line);
  // The features read, the last one finished; the reader is empty again.
  std::vector<SequenceFeature> ReleaseFeatures();
  // The features read past the bound's most: counted, not held.
  std::size_t passed() const { return passed_; }

 private:
  void Finish();

  FeatureBound bound_;
  std::size_t passed_ = 0;

  std::string key_;
  std::string location_;
  bool inLocation_ = false;
  std::string qualifier_;  // the qualifier being read: its name, then =value
  bool inQuotes_ = false;
  std::string label_, gene_, product_;
  void EndQualifier();
  std::vector<SequenceFeature> features_;
};

}  // namespace enzsplit
