#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "text/line_reader.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {

// How much of a catalogue that can be read only once is held: 10,000 compared entries of full
// lines fit, with room to spare.
inline constexpr std::size_t kHeldCatalogueBytes = 4 * 1024 * 1024;

// Where each catalogue of `check --against` is read from: the comparison reads each catalogue
// once for its names, and the check once more, so a catalogue that can be read only once (a
// pipe, a FIFO, a terminal, a socket) is read whole first and held in memory, and both passes
// read that copy. Files that can be read twice are read from where they are.
class CatalogueSources {
 public:
  struct Problem {
    std::string path;
    InputFailure failure;  // why it could not be read; none for a catalogue past the bound
  };

  // `paths` must outlive the sources: they read the catalogues it names.
  CatalogueSources(FileSystem& files, const std::vector<std::string>& paths)
      : files_(files), paths_(paths), held_(paths.size()) {}

  // Reads and holds every catalogue that can be read only once, its text as the front door gives
  // it (a compressed one's text): one of another kind is not held, but refused by Read. False,
  // with problem() set, when one could not be read or its text is longer than
  // kHeldCatalogueBytes.
  bool HoldOnceOnlyCatalogues();

  const std::vector<std::string>& paths() const { return paths_; }
  const Problem& problem() const { return problem_; }

  // Reads catalogue `index` as ReadCatalogue does, from its held bytes if it is held.
  InputFailure Read(std::size_t index,
                    const std::function<void(const LineReader&, std::string_view)>& visit,
                    CtrlZStop& ctrlZ) const;

 private:
  FileSystem& files_;
  const std::vector<std::string>& paths_;
  // Of each catalogue read only once: its text, or why it is no catalogue.
  struct Held {
    std::string text;
    InputFailure refused;
  };
  std::vector<std::optional<Held>> held_;
  Problem problem_;
};

}  // namespace enzsplit::enzcat
