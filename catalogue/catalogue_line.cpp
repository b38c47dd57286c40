#include "catalogue/catalogue_line.h"

namespace enzsplit {

std::string_view NameOf(std::string_view line) {
  std::string_view name = line.substr(0, kSequenceColumn - 1);
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string_view SiteColumns(std::string_view line) {
  if (line.size() < kSequenceColumn) return {};
  return line.substr(kSequenceColumn - 1, EntrySite::kCapacity);
}

EntrySite SiteOfLine(std::string_view line) {
  EntrySite site(SiteColumns(line));
  if (auto slash = site.view().find('/'); slash != std::string_view::npos) site.Delete(slash + 1);
  return site;
}

}  // namespace enzsplit
