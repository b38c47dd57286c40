#pragma once

#include <cstddef>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/pictures/plasmid_picture.h"

namespace enzsplit::enzcat {

// One SVG 1.1 document of the pictures of a run, one under another on a white page, its size in
// its viewBox so that it scales. The pictures are held until the end, as the document's size
// comes first.
class SvgDocument {
 public:
  // At most this many pictures make one document.
  static constexpr std::size_t kMostPictures = 100;

  // False when the document holds kMostPictures already.
  bool Add(SvgPiece piece);
  bool empty() const { return pieces_.empty(); }
  void Write(OutputStream& out) const;

 private:
  std::vector<SvgPiece> pieces_;
};

}  // namespace enzsplit::enzcat
