/*
 * Turns the lines of a feature table into features with spans, a strand and a label. Line gathers
 * one feature's key, location and qualifiers as text; the next key, or ReleaseFeatures, makes
 * Finish parse the location and store the result. Lines must therefore come in table order, and
 * the last feature is stored only by ReleaseFeatures. OnSequence is a separate later step, which
 * needs the sequence's length and topology to check the spans and split those across the origin.
 */
#include "sequence/feature_table.h"

#include <algorithm>
#include <utility>

#include "text/trimmed.h"

namespace enzsplit {
namespace {

// A location read by recursive descent; every reader returns false on text it does not know.
class LocationParser {
 public:
  // Holds only a view, so the string parsed must outlive the parser.
  explicit LocationParser(std::string_view text) : text_(text) {}

  bool Whole(std::vector<FeatureSpan>& spans, std::vector<int>& strands) {
    // Text left over refuses the location: "1..20x" reads as a range but stops before the x.
    return Item(spans, strands, 0) && at_ == text_.size();
  }

 private:
  // Adds one strand for each span, so both vectors keep the same length and index.
  bool Item(std::vector<FeatureSpan>& spans, std::vector<int>& strands, int depth) {
    // Bounds the recursion, so deeply nested text is refused before it can exhaust the stack.
    if (depth > 32) return false;
    if (Word("complement(")) {
      std::vector<FeatureSpan> inner;
      std::vector<int> innerStrands;
      if (!Item(inner, innerStrands, depth + 1) || !SkipIfNext(')')) return false;
      // The other strand is read from its high end, so the order turns round with the sign:
      // complement(join(1..20,30..40)) gives 30..40 then 1..20, both -1. A complement inside a
      // complement turns back to the first order and +1.
      for (std::size_t k = inner.size(); k-- > 0;) {
        spans.push_back(inner[k]);
        strands.push_back(-innerStrands[k]);
      }
      return true;
    }
    if (Word("join(") || Word("order(")) {
      do {
        if (!Item(spans, strands, depth + 1)) return false;
      } while (SkipIfNext(','));
      return SkipIfNext(')');
    }
    return Range(spans, strands);
  }

  // "12", "<12..>40", "12^13", "12.15", "one-of(12,15)..40": the bases from the first number
  // to the last.
  bool Range(std::vector<FeatureSpan>& spans, std::vector<int>& strands) {
    SkipIfNext('<');
    SkipIfNext('>');
    std::size_t first = 0, last = 0;
    if (!Position(first, true)) return false;
    last = first;
    // ".." has to be tried before the single '.', which would otherwise take the first dot of
    // "12..40" and fail at the second.
    if (Word("..")) {
      SkipIfNext('<');
      SkipIfNext('>');
      if (!Position(last, false)) return false;
    } else if (SkipIfNext('^')) {
      if (!Number(last)) return false;
      last = first;  // between two bases: drawn at the first
    } else if (SkipIfNext('.')) {
      if (!Number(last)) return false;
    }
    // Bases count from 1, so 0 is refused. A first base past the last is let through for
    // OnSequence to judge.
    if (first == 0 || last == 0) return false;
    spans.push_back({first, last});
    strands.push_back(1);
    return true;
  }

  // A number, or one-of(a,b,...): its lowest at a start, its highest at an end.
  bool Position(std::size_t& value, bool start) {
    // "one-of(12,15)..40" gives 12..40, and "10..one-of(20,25)" gives 10..25.
    if (!Word("one-of(")) return Number(value);
    std::size_t choice = 0;
    if (!Number(value)) return false;
    while (SkipIfNext(',')) {
      if (!Number(choice)) return false;
      value = start ? std::min(value, choice) : std::max(value, choice);
    }
    return SkipIfNext(')');
  }

  bool Number(std::size_t& value) {
    const std::size_t start = at_;
    value = 0;
    // Twelve digits fit in 64 bits without overflow. A thirteenth stays unread, and since no
    // reader expects a digit there, the location is refused.
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 12) {
      value = value * 10 + static_cast<std::size_t>(text_[at_] - '0');
      ++at_;
    }
    return at_ > start;
  }
  // Steps over `c` when it comes next; whether it did.
  bool SkipIfNext(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Moves on only after a full match, so a failed try leaves the place unchanged for the next
  // alternative.
  bool Word(std::string_view word) {
    if (text_.substr(at_).starts_with(word)) {
      at_ += word.size();
      return true;
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<SequenceFeature> ReadLocation(std::string_view location) {
  std::string packed;  // a location may be broken over lines: its blanks mean nothing
  for (char c : location) {
    if (c != ' ' && c != '\t') packed += c;
  }
  SequenceFeature feature;
  std::vector<int> strands;
  if (!LocationParser(packed).Whole(feature.spans, strands)) return std::nullopt;
  // A location that was read has at least one span, so neither test is true of an empty list.
  // join(1..5,complement(8..9)) has strands 1 and -1, fails both and gets 0.
  const bool allTop = std::all_of(strands.begin(), strands.end(), [](int s) { return s > 0; });
  const bool allBottom = std::all_of(strands.begin(), strands.end(), [](int s) { return s < 0; });
  feature.strand = allTop ? 1 : allBottom ? -1 : 0;
  return feature;
}

std::optional<SequenceFeature> OnSequence(const SequenceFeature& feature, std::size_t size,
                                          bool circular) {
  SequenceFeature placed = feature;
  placed.spans.clear();
  for (const FeatureSpan& span : feature.spans) {
    if (span.first > size || span.last > size) return std::nullopt;
    if (span.first <= span.last) {
      placed.spans.push_back(span);
      continue;
    }
    if (!circular) return std::nullopt;
    // On 3938 bases, 3922..2 becomes 3922..3938 and 1..2. On the other strand 1..2 comes first,
    // keeping the order in which a complement is read.
    const FeatureSpan toEnd{span.first, size}, fromStart{1, span.last};
    if (feature.strand < 0) {
      placed.spans.insert(placed.spans.end(), {fromStart, toEnd});
    } else {
      placed.spans.insert(placed.spans.end(), {toEnd, fromStart});
    }
  }
  if (placed.spans.empty()) return std::nullopt;
  return placed;
}

void FeatureTableReader::Line(std::string_view line) {
  if (!bound_.read) return;
  const std::string_view keyColumns = line.substr(0, std::min<std::size_t>(line.size(), 21));
  const std::string_view rest = Trimmed(line.size() > 21 ? line.substr(21) : std::string_view());
  const std::string_view key = Trimmed(keyColumns);
  // Text in the key columns starts a new feature, so the one gathered so far is finished before
  // its fields are overwritten.
  if (!key.empty()) {
    Finish();
    key_ = key;
    location_ = rest;
    inLocation_ = true;
    return;
  }
  if (key_.empty() || rest.empty()) return;
  // Inside quotes a line starting with '/' is still part of the value, not a new qualifier.
  if (!inQuotes_ && rest.front() == '/') {
    if (!inLocation_) EndQualifier();
    inLocation_ = false;
    qualifier_ = rest;
  } else if (inLocation_) {
    location_ += rest;
    return;
  } else {
    qualifier_ += ' ';
    qualifier_ += rest;
  }
  // A doubled quote inside a value flips the state twice and so leaves it as it was.
  for (char c : rest) {
    if (c == '"') inQuotes_ = !inQuotes_;
  }
}

void FeatureTableReader::EndQualifier() {
  const std::size_t equals = qualifier_.find('=');
  const std::string_view name = std::string_view(qualifier_).substr(0, equals);
  std::string* kept = name == "/label"     ? &label_
                      : name == "/gene"    ? &gene_
                      : name == "/product" ? &product_
                                           : nullptr;
  if (kept && equals != std::string::npos) {
    std::string_view value = std::string_view(qualifier_).substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // When a qualifier is repeated in one feature, its last value replaces the earlier ones.
    kept->clear();
    for (std::size_t k = 0; k < value.size(); ++k) {
      *kept += value[k];
      if (value[k] == '"' && k + 1 < value.size() && value[k + 1] == '"') ++k;  // "" is one "
    }
    // Plasmid editors write a label's blanks as `\` (M13\ORI, operator\I2\and\I1).
    if (kept == &label_) std::replace(label_.begin(), label_.end(), '\\', ' ');
  }
  qualifier_.clear();
  inQuotes_ = false;
}

void FeatureTableReader::Finish() {
  if (key_.empty()) return;
  // No further line ends the last qualifier, so it is ended here; while still in the location
  // there is none.
  if (!inLocation_) EndQualifier();
  if (key_ != "source") {
    if (std::optional<SequenceFeature> feature = ReadLocation(location_)) {
      // Tested after the location has been read, so passed_ counts only features that would have
      // been held.
      if (features_.size() >= bound_.most) {
        ++passed_;
      } else {
        feature->key = key_;
        feature->label = !label_.empty() ? label_ : !gene_.empty() ? gene_ : product_;
        feature->namedByProduct = label_.empty() && gene_.empty() && !product_.empty();
        features_.push_back(std::move(*feature));
      }
    }
  }
  // Everything is cleared, also after a skipped feature, or the next one without a name would
  // inherit this label.
  key_.clear();
  location_.clear();
  qualifier_.clear();
  label_.clear();
  gene_.clear();
  product_.clear();
  inLocation_ = false;
  inQuotes_ = false;
}

std::vector<SequenceFeature> FeatureTableReader::ReleaseFeatures() {
  Finish();
  return std::exchange(features_, {});
}

}  // namespace enzsplit
