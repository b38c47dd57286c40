#include "enzcat/writers/map_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "enzcat/writers/map_bases_picture.h"
#include "enzyme/iupac_codes.h"
#include "sitesearch/cuts.h"
#include "text/visible_text.h"
#include "text/wrapped.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::size_t kColumns = 80;
// The widest site and ends columns: a longer site (REBASE's with cuts on both sides, an
// enzyme's two sites) or ends stand on a line of their own, so that the positions keep the
// room of an 80-column line.
constexpr std::size_t kSiteColumn = 16, kEndsColumn = 8;

std::string Number(std::size_t value) {
  return std::to_string(value);
}

// `line`, then the words separated by blanks, the lines broken within 80 columns and indented to
// `indent`.
void WriteWrapped(OutputStream& out, std::string line, std::size_t indent,
                  const std::vector<std::string>& words) {
  bool first = true;
  for (const std::string& word : words) {
    if (!first && line.size() + 1 + word.size() > kColumns) {
      out.Write(line + "\n");
      line = std::string(indent, ' ');
      first = true;
    }
    line += (first ? "" : " ") + word;
    first = false;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  out.Write(line + "\n");
}

// "TITLE (N): A, B, C", or "TITLE (0): none", wrapped.
void WriteList(OutputStream& out, std::string_view title, const std::vector<std::string>& names) {
  std::string text = std::string(title) + " (" + Number(names.size()) + "):";
  for (std::size_t k = 0; k < names.size(); ++k) text += (k == 0 ? " " : ", ") + names[k];
  if (names.empty()) text += " none";
  out.Write(Wrapped(text, kColumns, 2));
}

// The group of ends that ligate with `ends`: blunt with blunt; an overhang with the same kind
// whose bases are its reverse complement, as the other strand reads it (BsaI's 5'AATG with
// BsmBI's 5'CATT, a site's ends from its two strands). Named by both readings, the lesser first
// ("5'AATG/CATT"); a palindromic overhang, one reading ("5'AATT").
std::string PairingEnds(const std::string& ends) {
  if (ends.size() < 3 || ends[1] != '\'') return ends;
  std::string other = ends.substr(0, 2);
  for (std::size_t k = ends.size(); k > 2; --k) {
    const char complement = IupacComplementOf(ends[k - 1]);
    other += complement != 0 ? complement : ends[k - 1];
  }
  if (other == ends) return ends;
  return std::min(ends, other) + "/" + std::max(ends, other).substr(2);
}

}  // namespace

TextReport::TextReport(const TextChoices& choices, const MapEnzymes& enzymes)
    : choices_(choices), enzymes_(enzymes) {
  for (const MapEnzyme& enzyme : enzymes.enzymes) {
    std::string shown, ends;
    for (const std::uint32_t index : enzyme.sites) {
      const EnzymeSite& site = enzymes.sites[index];
      if (!shown.empty()) shown += ',';
      shown += VisibleText(site.shown);
      for (std::size_t k = 0; k < site.pairCount; ++k) {
        const std::string pair = EndsOfPair(site, site.pairs[k]);
        if (("," + ends + ",").find("," + pair + ",") == std::string::npos) {
          ends += (ends.empty() ? "" : ",") + pair;
        }
      }
    }
    if (ends.empty()) ends = "?";
    siteWidth_ = std::clamp(shown.size(), siteWidth_, kSiteColumn);
    endsWidth_ = std::clamp(ends.size(), endsWidth_, kEndsColumn);
    sitesShown_.push_back(std::move(shown));
    endsShown_.push_back(std::move(ends));
  }
  for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) order_.push_back(index);
  // Thousands of REBASE's enzymes would bury the digests a run names.
  digestsAlone_ = choices.enzymesAreRebase && !choices.digests.empty() && !choices.filter.Any() &&
                  !choices.picture && !choices.fragments && !choices.order;
  for (const auto& region : {choices.filter.within, choices.filter.cutting}) {
    if (!region) continue;
    regionWords_ += (regionWords_.empty() ? " within " : " and ") + Number(region->first) + "-" +
                    Number(region->second);
  }
}

void TextReport::Write(OutputStream& out, const SequenceRecord& record, std::size_t ambiguousBases,
                       const MapResults& results) {
  const std::size_t size = record.bases.size();
  out.Write(VisibleText(record.name) + ": " + Number(size) + " bp, " +
            (results.circular() ? "circular" : "linear") + ", " +
            (ambiguousBases == 1 ? std::string("1 ambiguous base")
                                 : Number(ambiguousBases) + " ambiguous bases") +
            "\n");
  // The digests first: asked for by name, they are the answer.
  for (const std::vector<std::size_t>& digest : choices_.digests) WriteDigest(out, results, digest);
  if (digestsAlone_) {
    out.Write("\n");
    return;
  }
  PutInOrder(results);
  for (const std::size_t index : order_) {
    if (results.IsShown(index, choices_.filter)) WriteEnzyme(out, index, results);
  }
  WriteCounts(out, results);
  WriteCutNotKnown(out, results);
  WriteCompatibleEnds(out, results);
  if (choices_.picture) WritePicture(out, results);
  if (enzymes_.fromRebase) WriteSuppliers(out, results);
  out.Write("\n");
}

std::size_t TextReport::ReadingPlace(std::size_t cut, std::size_t size) const {
  const auto& region = choices_.filter.within ? choices_.filter.within : choices_.filter.cutting;
  if (!region || region->first <= region->second) return cut;
  // The cut just before the region's first base comes first.
  return (cut + size - (region->first - 1)) % size;
}

void TextReport::PutInOrder(const MapResults& results) {
  if (choices_.order != ListOrder::Position) return;  // the catalogue's, from the start
  // By the first cut; ties, and after them the enzymes without a cut, in the catalogue's order.
  firstCuts_.clear();
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    std::size_t first = SIZE_MAX;
    for (const HitBreak& found : results.BreaksOf(index)) {
      first = std::min(first, ReadingPlace(found.cut.top, results.size()));
    }
    if (first != SIZE_MAX) firstCuts_.emplace_back(first, index);
  }
  std::sort(firstCuts_.begin(), firstCuts_.end());
  order_.clear();
  for (const auto& [first, index] : firstCuts_) order_.push_back(index);
  for (std::size_t index = 0; index < enzymes_.enzymes.size(); ++index) {
    if (results.NumberOfCuts(index) == 0) order_.push_back(index);
  }
}

void TextReport::WriteEnzyme(OutputStream& out, std::size_t index,
                             const MapResults& results) const {
  const MapEnzyme& enzyme = enzymes_.enzymes[index];
  std::string line = enzyme.name;
  line.resize(std::max<std::size_t>(line.size(), 24), ' ');
  line += ' ';
  // A column's text, padded to its width; one longer ends its line, the next column below.
  const auto column = [&](const std::string& text, std::size_t width) {
    const std::size_t end = line.size() + width;
    line += text;
    if (line.size() > end) {
      out.Write(line + "\n");
      line.clear();
    }
    line.resize(end, ' ');
    line += ' ';
  };
  column(sitesShown_[index], siteWidth_);
  column(endsShown_[index], endsWidth_);
  std::string countText = Number(results.NumberOfCuts(index));
  countText.insert(0, countText.size() < 5 ? 5 - countText.size() : 0, ' ');
  line += countText + "  ";
  const std::size_t indent = line.size();
  const std::vector<std::size_t> cuts = TopCuts(results.BreaksOf(index));
  std::vector<std::string> positions;
  for (std::size_t cut : cuts) positions.push_back(Number(cut));
  WriteWrapped(out, line, indent, positions);
  if (choices_.fragments) {
    std::vector<std::size_t> lengths;
    for (const Fragment& piece : FragmentsOf(cuts, results.size(), results.circular())) {
      lengths.push_back(piece.length);
    }
    std::sort(lengths.rbegin(), lengths.rend());
    std::vector<std::string> words;
    for (std::size_t length : lengths) words.push_back(Number(length));
    WriteWrapped(out, std::string(indent - 11, ' ') + "fragments  ", indent, words);
  }
  if (enzymes_.fromRebase) {
    std::string sold = "  sold by " + (enzyme.suppliers.empty() ? "none" : enzyme.suppliers);
    if (!enzyme.methylation.empty()) sold += "; methylation " + VisibleText(enzyme.methylation);
    out.Write(Wrapped(std::string(24, ' ') + sold, kColumns, 27));
  }
}

void TextReport::WriteCounts(OutputStream& out, const MapResults& results) const {
  // With a region, the enzymes that cut once there (their one cut in the sequence); those
  // without a site, or whose sites make no break (past a linear end), are named for the whole
  // sequence: "is it free of BsmBI?" has its answer whatever the region.
  const ShowFilter region{std::nullopt, choices_.filter.within, choices_.filter.cutting,
                          std::nullopt};
  std::vector<std::string> once, noSite, noCut;
  for (const std::size_t index : order_) {
    const std::string& name = enzymes_.enzymes[index].name;
    if (results.SitesFound(index) == 0) {
      noSite.push_back(name);
      continue;
    }
    if (!results.CutKnown(index) || results.MoreThanKept(index)) continue;
    const std::size_t count = results.NumberOfCuts(index);
    if (count == 0) noCut.push_back(name);
    if (count == 1 && (regionWords_.empty() || results.IsShown(index, region))) {
      once.push_back(name);
    }
  }
  const std::string whole = regionWords_.empty() ? "" : " in the whole sequence";
  WriteList(out, "Cut once" + regionWords_, once);
  WriteList(out, "No site" + whole, noSite);
  if (!noCut.empty()) {
    WriteList(out, "Sites, no cut" + std::string(whole.empty() ? "" : ",") + whole, noCut);
  }
}

void TextReport::WriteCutNotKnown(OutputStream& out, const MapResults& results) const {
  // A cut that is not known leaves no ends: none is kept by --ends.
  if (choices_.filter.ends) return;
  std::vector<std::string> entries;
  for (std::size_t index = 0; index < enzymes_.enzymes.size(); ++index) {
    if (results.CutKnown(index) || results.SitesFound(index) == 0) continue;
    std::vector<std::size_t> starts;
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      for (const SiteHit hit : results.HitsOfSite(site)) starts.push_back(hit.start + 1);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const std::size_t length = enzymes_.sites[enzymes_.enzymes[index].sites[0]].bases.size();
    // With --within, only those whose sites all lie there; with --cutting, those with a site
    // there.
    const bool inside = std::all_of(starts.begin(), starts.end(), [&](std::size_t start) {
      return results.SiteWithin(start, length, choices_.filter);
    });
    const auto cutting = choices_.filter.cutting;
    if (!inside || (cutting && std::none_of(starts.begin(), starts.end(), [&](std::size_t start) {
                      return results.SiteInRegion(start, length, *cutting);
                    }))) {
      continue;
    }
    std::string entry = enzymes_.enzymes[index].name + " at";
    for (const std::size_t start : starts) {
      entry += ' ';
      entry += Number(start);
    }
    if (results.MoreThanKept(index)) entry += " and more";
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return;
  std::string text = "Sites, cut not known" + std::string(regionWords_.empty() ? "" : ",") +
                     regionWords_ + " (" + Number(entries.size()) + "):";
  for (std::size_t k = 0; k < entries.size(); ++k) {
    text += k == 0 ? " " : "; ";
    text += entries[k];
  }
  out.Write(Wrapped(text, kColumns, 2));
}

void TextReport::WriteCompatibleEnds(OutputStream& out, const MapResults& results) const {
  // The ends each shown enzyme leaves at its breaks in this sequence (with a region, its breaks
  // there), grouped as they ligate, with the enzymes that leave them.
  const auto inRegions = [&](const HitBreak& found) {
    for (const auto& region : {choices_.filter.within, choices_.filter.cutting}) {
      if (region && !(results.CutInRegion(found.cut.top, *region) &&
                      results.CutInRegion(found.cut.bottom, *region))) {
        return false;
      }
    }
    return true;
  };
  std::map<std::string, std::vector<std::size_t>> groups;
  for (const std::size_t index : order_) {
    if (!results.IsShown(index, choices_.filter)) continue;
    for (const HitBreak& found : results.BreaksOf(index)) {
      if (!inRegions(found)) continue;
      std::vector<std::size_t>& group = groups[PairingEnds(EndsOf(found.cut, results.bases()))];
      if (group.empty() || group.back() != index) group.push_back(index);
    }
  }
  std::vector<std::string> lines;
  for (const auto& [ends, members] : groups) {
    if (members.size() < 2) continue;
    std::string text = "  " + ends + ":";
    for (std::size_t k = 0; k < members.size(); ++k) {
      text += (k == 0 ? " " : ", ") + enzymes_.enzymes[members[k]].name;
    }
    lines.push_back(Wrapped(text, kColumns, 4));
  }
  out.Write("Compatible ends" + regionWords_ + " (" + Number(lines.size()) +
            "):" + (lines.empty() ? " none\n" : "\n"));
  for (const std::string& line : lines) out.Write(line);
}

void TextReport::WriteDigest(OutputStream& out, const MapResults& results,
                             const std::vector<std::size_t>& chosen) const {
  const std::size_t size = results.size();
  const bool circular = results.circular();
  const DigestCuts digest = CutsOfDigest(enzymes_, results, chosen, ", ");
  std::vector<Fragment> pieces = FragmentsOf(digest.positions, size, circular);
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Fragment& a, const Fragment& b) { return a.length > b.length; });
  out.Write(Wrapped(
      "Digest with " + digest.names + ": " +
          (pieces.size() == 1 ? std::string("1 fragment") : Number(pieces.size()) + " fragments"),
      kColumns, 2));
  const auto end = [&](std::optional<std::size_t> cut, std::string_view sequenceEnd) {
    return cut ? digest.makers[*cut] : std::string(sequenceEnd);
  };
  for (const Fragment& piece : pieces) {
    char row[64];
    std::snprintf(row, sizeof row, "%10zu bp  bases %zu-%zu, ", piece.length, piece.first,
                  piece.last);
    const std::string ends =
        digest.positions.empty() ? std::string("uncut")
        : circular && digest.positions.size() == 1
            ? "opened at both ends by " + digest.makers[0]
            : end(piece.leftCut, "start") + " to " + end(piece.rightCut, "end");
    out.Write(Wrapped(std::string(row) + ends, kColumns, 12));
  }
}

void TextReport::WritePicture(OutputStream& out, const MapResults& results) const {
  // With a region, its bases on both strands and every cut there.
  if (choices_.filter.within) {
    WriteBasesPicture(out, enzymes_, results, choices_.filter);
    return;
  }
  // 14 columns of name, then the sequence on 66 columns: a mark where an enzyme cuts.
  constexpr std::size_t kNameWidth = 14, kWidth = 66;
  const std::size_t size = results.size();
  const auto column = [&](std::size_t position) {
    return size <= 1 ? 0 : (position - 1) * (kWidth - 1) / (size - 1);
  };
  out.Write(std::string(kNameWidth, ' ') + RulerLabels(size, kWidth, 10) + "\n");
  out.Write(std::string(kNameWidth, ' ') + RulerMarks(size, kWidth, 10) +
            (results.circular() ? " (circular)\n" : "\n"));
  for (const std::size_t index : order_) {
    if (!results.IsShown(index, choices_.filter)) continue;
    std::string line(kWidth, ' ');
    for (std::size_t cut : TopCuts(results.BreaksOf(index))) line[column(cut)] = '|';
    std::string name = enzymes_.enzymes[index].name.substr(0, kNameWidth - 1);
    name.resize(kNameWidth, ' ');
    line.erase(line.find_last_not_of(' ') + 1);
    out.Write(name + line + "\n");
  }
}

void TextReport::WriteSuppliers(OutputStream& out, const MapResults& results) const {
  std::string letters;
  for (std::size_t index = 0; index < enzymes_.enzymes.size(); ++index) {
    if (!results.IsShown(index, choices_.filter)) continue;
    for (char letter : enzymes_.enzymes[index].suppliers) {
      const bool asked =
          choices_.suppliers.empty() || choices_.suppliers.find(letter) != std::string::npos;
      if (asked && letters.find(letter) == std::string::npos) letters += letter;
    }
  }
  if (letters.empty()) return;
  std::sort(letters.begin(), letters.end());
  out.Write("Suppliers:\n");
  for (char letter : letters) {
    std::string name = "(not named in the file)";
    for (const Supplier& supplier : enzymes_.suppliers) {
      if (supplier.letter == letter) name = VisibleText(supplier.name);
    }
    out.Write(Wrapped("  " + std::string(1, letter) + "  " + name, kColumns, 5));
  }
}

}  // namespace enzsplit::enzcat
