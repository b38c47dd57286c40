#include "enzcat/writers/map_gff3.h"

#include <algorithm>
#include <tuple>

#include "enzcat/writers/track_names.h"
#include "sitesearch/cuts.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::string_view kSiteType = "restriction_enzyme_recognition_site\t";
constexpr std::string_view kCutType = "restriction_enzyme_cleavage_junction\t";

char* WriteText(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

}  // namespace

SitesGff3::SitesGff3(const MapEnzymes& enzymes) : enzymes_(enzymes) {
  for (const MapEnzyme& enzyme : enzymes.enzymes) names_.push_back(Gff3Value(enzyme.name));
  for (const EnzymeSite& site : enzymes.sites) {
    for (std::size_t pair = 0; pair < site.pairCount; ++pair) {
      const long overhang = site.pairs[pair].bottom - site.pairs[pair].top;
      longestEnds_ = std::max(longestEnds_, EndsLength({0, 0, overhang}));
    }
  }
}

void SitesGff3::Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                      const ShowFilter& filter) {
  WriteRecordLines(out, record, results);
  CollectRows(results, filter);
  std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
    return std::tie(a.start, a.end, a.kind, a.bottom, a.enzyme, a.site) <
           std::tie(b.start, b.end, b.kind, b.bottom, b.enzyme, b.site);
  });
  for (const Row& row : rows_) {
    WriteRow(out, row, results);
    if (out.failed()) return;
  }
}

void SitesGff3::WriteRecordLines(OutputStream& out, const SequenceRecord& record,
                                 const MapResults& results) {
  const std::string seqid = Gff3Seqid(TrackName(record.name));
  char digits[32];
  const std::string_view length(
      digits, static_cast<std::size_t>(WriteDecimal(digits, results.size()) - digits));
  out.Write("##sequence-region ");
  out.Write(seqid);
  out.Write(" 1 ");
  out.Write(length);
  out.Write("\n");
  seqid_ = seqid + "\tenzcat\t";
  if (results.circular()) {
    out.Write(seqid_);
    out.Write("region\t1\t");
    out.Write(length);
    out.Write("\t.\t.\t.\tIs_circular=true\n");
  }
}

void SitesGff3::CollectRows(const MapResults& results, const ShowFilter& filter) {
  rows_.clear();
  const bool filtered = filter.Any();
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    if (filtered && !results.IsShown(index, filter)) continue;
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      const auto length = static_cast<std::uint32_t>(enzymes_.sites[site].bases.size());
      for (const SiteHit hit : results.HitsOfSite(site)) {
        rows_.push_back({hit.start + 1, hit.start + length, index, site, Kind::Site, hit.bottom});
      }
    }
    for (const HitBreak& made : results.BreaksOf(index)) {
      const auto top = static_cast<std::uint32_t>(made.cut.top);
      const auto bottom = static_cast<std::uint32_t>(made.cut.bottom);
      rows_.push_back({top, top, index, 0, Kind::Cut, false});
      rows_.push_back({bottom, bottom, index, 0, Kind::Cut, true});
    }
  }
}

void SitesGff3::WriteRow(OutputStream& out, const Row& row, const MapResults& results) {
  out.Write(seqid_);
  const std::string& name = names_[row.enzyme];
  // The type, two numbers, the columns up to the attributes, an ID, the name, and two breaks'
  // cuts and ends.
  const std::size_t longest = 160 + name.size() + 2 * longestEnds_;
  std::string spill;  // only for a name too long for the output's buffer
  char* const room = longest <= OutputStream::kBufferSize / 2 ? out.Room(longest) : nullptr;
  if (room == nullptr) spill.resize(longest);
  char* at = room ? room : spill.data();
  at = WriteText(at, row.kind == Kind::Site ? kSiteType : kCutType);
  at = WriteDecimal(at, row.start);
  *at++ = '\t';
  at = WriteDecimal(at, row.end);
  at = WriteText(at, row.bottom ? "\t.\t-\t.\t" : "\t.\t+\t.\t");
  if (row.kind == Kind::Site) {
    at = WriteText(at, "ID=site");
    at = WriteDecimal(at, ++sites_);
    *at++ = ';';
  }
  at = WriteText(at, "Name=");
  at = WriteText(at, name);
  if (row.kind == Kind::Site) at = WriteBreaks(at, row, results);
  *at++ = '\n';
  if (room != nullptr) {
    out.Advance(at);
  } else {
    out.Write(std::string_view(spill.data(), static_cast<std::size_t>(at - spill.data())));
  }
}

char* SitesGff3::WriteBreaks(char* at, const Row& row, const MapResults& results) const {
  Break made[2];
  const SiteHit hit{row.start - 1, row.bottom};
  const std::size_t count =
      BreaksOfHit(enzymes_.sites[row.site], hit, results.size(), results.circular(), made);
  if (count == 0) return at;
  at = WriteText(at, ";cut=");
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *at++ = ',';
    at = WriteDecimal(at, made[k].top);
  }
  at = WriteText(at, ";bottom_cut=");
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *at++ = ',';
    at = WriteDecimal(at, made[k].bottom);
  }
  at = WriteText(at, ";ends=");
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *at++ = ',';
    at = WriteEnds(at, made[k], results.bases());
  }
  return at;
}

}  // namespace enzsplit::enzcat
