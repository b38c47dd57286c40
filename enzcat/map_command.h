#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "enzcat/command_io.h"

namespace enzsplit::enzcat {

struct MapOptions {
  std::string catalogue;
  std::vector<std::string> sequences;
  // --cuts: only the enzymes that cut this many times (MIN-MAX).
  std::optional<std::pair<std::size_t, std::size_t>> cuts;
  bool fragments = false;
  bool picture = false;
  bool tsv = false;
  std::vector<std::string> digest;  // --digest A,B,...: the fragments of these together
  enum class Topology { AsTheFileSays, Circular, Linear } topology = Topology::AsTheFileSays;
};

// `enzcat map CATALOGUE SEQUENCE...`: where the catalogue's enzymes cut each sequence. Returns
// the exit status: 0 mapped, 1 mapped but catalogue lines were left out (told on standard
// error), 2 a file cannot be read, a --digest name is not in the catalogue, or standard output
// cannot be written.
int RunMap(const CommandIo& io, const MapOptions& options);

// `enzcat map [OPTION]... CATALOGUE SEQUENCE...`: its command line, then RunMap; the exit status.
int MapCommand(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
