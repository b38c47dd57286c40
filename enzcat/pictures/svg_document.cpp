/*
 * Stacks the held pictures down one page in two passes: the first measures the page, the second
 * writes each at its offset.
 */
#include "enzcat/pictures/svg_document.h"

#include <algorithm>

#include "enzcat/pictures/svg_text.h"

namespace enzsplit::enzcat {

bool SvgDocument::Add(SvgPiece piece) {
  if (pieces_.size() == kMostPictures) return false;
  pieces_.push_back(std::move(piece));
  return true;
}

void SvgDocument::Write(OutputStream& out) const {
  constexpr double kBetween = 24;
  double width = 0, height = 0;
  for (const SvgPiece& piece : pieces_) {
    width = std::max(width, piece.width);
    // The gap goes in before a later piece, so heights 100 and 50 give 174.
    height += piece.height + (height > 0 ? kBetween : 0);
  }
  const std::string w = Coordinate(width), h = Coordinate(height);
  out.Write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n");
  // SVG paints in document order: written later, this would cover the pictures.
  out.Write("<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n");
  double y = 0;
  for (const SvgPiece& piece : pieces_) {
    out.Write("<g transform=\"translate(0 " + Coordinate(y) + ")\">\n");
    out.Write(piece.body);
    out.Write("</g>\n");
    // With those heights the second piece starts at 124; the last sum goes unused.
    y += piece.height + kBetween;
  }
  out.Write("</svg>\n");
}

}  // namespace enzsplit::enzcat
