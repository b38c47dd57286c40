// Feeds arbitrary bytes to the REBASE readers (withrefm, or EMBOSS's layout for a text that
// starts with '#') and the import's site translation: a file is either records or one error at
// a line that exists; every record has a name and a site, in order; and every enzyme import
// would write makes a catalogue line that the catalogue check finds nothing in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compression/compression_kind.h"
#include "enzcat/sources/line_findings.h"
#include "fuzz/fuzz_require.h"
#include "rebase/rebase_site.h"
#include "tests/support/withrefm_text.h"

namespace {

using namespace enzsplit;
using namespace enzsplit::enzcat;

// Lines as the catalogue's line reader counts them: a line ends at CR, LF or CR LF.
long CountLines(std::string_view text) {
  long lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      ++lines;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  const char last = text.empty() ? '\n' : text.back();
  return lines + (last != '\n' && last != '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const WithrefmContents contents = ReadWithrefmText(text);
  if (contents.error) {
    // The lines of a compressed input are those of the text it holds, which the bound below
    // does not count.
    if (CompressionOf(text) != Compression::None) return 0;
    Require(contents.error->line >= 0 && contents.error->line <= CountLines(text) + 1,
            "the error names a line of the file, the one after it, or none");
    return 0;
  }
  long previousLine = 0;
  for (const RebaseRecord& record : contents.records) {
    Require(!record.name.empty(), "every record has a name");
    // In a withrefm file the site follows the name; in EMBOSS's layout they share a line.
    Require(record.nameLine > previousLine && record.siteLine >= record.nameLine,
            "records in order, the site with or after the name");
    previousLine = record.siteLine;

    const TranslatedSite site = TranslateRebaseSite(record.site, record.siteLength);
    if (site.ok) {
      Require(site.sequence.size() <= 25, "the sequence fits columns 25-49");
      Require(site.sequence.find_first_not_of("ACGTPQRSVWN/") == std::string::npos,
              "only this catalogue's letters and the slash");
      Require(site.sequence.find('/') == site.sequence.rfind('/'), "one slash at most");
    } else {
      Require(!site.reason.empty(), "a refusal says why");
    }
    // The line import writes for the record.
    const CatalogueEntry entry = MakeCatalogueEntry(record.name, record.site, record.siteLength);
    if (!entry.ok) continue;
    Require(entry.line.size() <= 49, "the line ends by column 49");
    std::vector<Finding> findings;
    FindInLine(entry.line, entry.line.size(), 1, findings);
    // One finding is a guess the check cannot settle: a site with W (here G or T, imported from
    // IUPAC K) that would be palindromic read as IUPAC draws advice for a site typed in IUPAC.
    std::erase_if(findings, [](const Finding& finding) {
      return finding.text.starts_with("read as IUPAC, ");
    });
    Require(findings.empty(), "an imported line passes the check");
  }
  return 0;
}
