#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/sources/name_lookup.h"

namespace enzsplit::enzcat {

// A name map is asked for: by --enzymes (on the command line, or a line of its @FILE) or by a
// --digest.
struct AskedName {
  std::string name;
  std::string where;    // what the words told of it begin with: "--enzymes", "list.txt:3"
  bool needed = false;  // a digest's: one that cannot be mapped ends the run
  bool listed = false;  // --enzymes': one named twice is mapped once, and told
};

// An asked name that chose no enzyme.
inline constexpr std::uint32_t kNotChosen = UINT32_MAX;

// The list file of --enzymes @FILE ("-": standard input), or "" for names on the command line.
std::string_view AskedListPath(std::string_view value);

// --enzymes' names, from NAME,... or from @FILE, a names list read as import --names reads one
// (one a line, # comments, compressed too), into `asked`; false when the list cannot be read,
// holds no name or more than a list may (told).
bool ReadAskedNames(const CommandIo& io, const std::string& value, std::vector<AskedName>& asked);

// Tells `text` of an asked name on standard error after its place: "list.txt:3: ...", or
// "enzcat: --enzymes: ..." for a name on the command line.
void TellOfAsked(const CommandIo& io, const AskedName& asked, std::string_view text);

// Tells what one asked name matched among the enzymes of `path` (matched as NameLookup matches
// with NameSpellings::Catalogue): false, told with the closest names, when it matched none; told
// which was taken when it fits more than one entry, or an entry by a variant suffix or letter
// case ("taken as"), which leaves the status as it is.
bool TellAskedMatch(const CommandIo& io, const std::string& path, const AskedName& asked,
                    const NameMatch& match);

}  // namespace enzsplit::enzcat
