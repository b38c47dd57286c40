#include "enzcat/pictures/gel_picture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "enzcat/pictures/picture_style.h"
#include "enzcat/pictures/svg_text.h"
#include "text/with_commas.h"

namespace enzsplit::enzcat {
namespace {

constexpr double kLaneWidth = 56;
constexpr double kLanePitch = 112;  // a lane and the room for its sizes beside it
constexpr double kRun = 360;        // from the ladder's largest band to its smallest
constexpr double kBandHeight = 4;

// Every length a band holds, in decreasing order, each once with its count where it is more
// than one ("1,000 bp (2), 500 bp").
std::string Lengths(const GelBand& band) {
  std::string text;
  for (std::size_t k = 0; k < band.lengths.size();) {
    std::size_t same = k;
    while (same < band.lengths.size() && band.lengths[same] == band.lengths[k]) ++same;
    text += (k ? ", " : "") + WithCommas(band.lengths[k]) + " bp";
    if (same - k > 1 && band.lengths.size() > same - k) {
      text += " (" + std::to_string(same - k) + ")";
    }
    k = same;
  }
  return text;
}

std::string BandTooltip(const std::string& lane, const GelBand& band) {
  std::string text = lane + ": ";
  const std::string count = std::to_string(band.lengths.size());
  if (band.beyond && band.distance > 0) {
    text += count + (band.lengths.size() > 1 ? " fragments" : " fragment") +
            " shorter than the gel resolves, run off its foot: ";
  } else if (band.beyond) {
    text += count + (band.lengths.size() > 1 ? " fragments" : " fragment") +
            " longer than the gel resolves, at its top: ";
  } else if (band.lengths.size() > 1) {
    text += count + " fragments, ";
  }
  return text + Lengths(band);
}

// Beside a band: its length and how many run in it, "1,000 (2)"; for a band past the gel's
// range, the span of its lengths, "9-134 (16)".
std::string BandSize(const GelBand& band) {
  std::string text = WithCommas(band.lengths.front());
  if (band.beyond && band.lengths.back() != band.lengths.front()) {
    text = WithCommas(band.lengths.back()) + "-" + text;
  }
  if (band.lengths.size() > 1) text += " (" + std::to_string(band.lengths.size()) + ")";
  return text;
}

constexpr double kGelLeft = 70;  // the ladder's sizes go left of it

// Where a gel stands on the page.
struct GelFrame {
  double top;    // of the gel, under the lane names
  double wells;  // the top of the lanes' wells
  double bottom;
  double width;
  // How far down a band of `distance` (GelDistance) stands: one past the ladder's ends stops a
  // little beyond them.
  double Y(double distance) const {
    return wells + 30 + std::clamp(distance, kGelTop, kGelFoot) * kRun;
  }
};

GelFrame GelFrameFor(const GelDrawing& drawing) {
  double longestName = MonospaceWidth("1 kb ladder", 11);
  for (const GelLane& lane : drawing.lanes) {
    longestName = std::max(longestName, MonospaceWidth(lane.name, 11));
  }
  // Lane names stand slanted above their lanes.
  GelFrame frame;
  frame.top = 44 + longestName * 0.72 + 12;
  frame.wells = frame.top + 10;
  frame.bottom = frame.Y(kGelFoot) + 12;
  const std::size_t laneCount = drawing.lanes.size() + 1;
  frame.width = kGelLeft + kLanePitch * static_cast<double>(laneCount) + 10;
  return frame;
}

void AddText(std::string& body, double x, double y, std::string_view anchor, std::string_view style,
             std::string_view words, std::string_view extra = "") {
  body += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" +
          std::string(anchor) + "\" " + std::string(extra) + std::string(style) + ">" +
          XmlText(words) + "</text>\n";
}

// A band at `y` of the lane from `x`, brighter the more fragments run in it; the fragments past
// an end of the gel's range a fainter smear with a dashed edge, as what has run off is.
std::string BandRect(double x, double y, const std::string& lane, const GelBand& band) {
  const double opacity =
      band.beyond ? 0.3 : std::min(1.0, 0.55 + 0.25 * static_cast<double>(band.lengths.size() - 1));
  const double height = band.beyond ? 2 * kBandHeight : kBandHeight;
  return "<rect class=\"band\" x=\"" + Coordinate(x + 3) + "\" y=\"" + Coordinate(y - height / 2) +
         "\" width=\"" + Coordinate(kLaneWidth - 6) + "\" height=\"" + Coordinate(height) +
         "\" fill=\"#111111\" fill-opacity=\"" + Coordinate(opacity) + "\"" +
         (band.beyond ? " stroke=\"#111111\" stroke-dasharray=\"3 2\"" : "") + "><title>" +
         XmlText(BandTooltip(lane, band)) + "</title></rect>\n";
}

// Lane `index` (the ladder's is 0): its name slanted above it, its well, and its bands, each
// band's lengths on hover and its size beside the lane (the ladder's left of it) where it does
// not come too close to the one above.
void DrawLane(std::string& body, const GelFrame& frame, std::size_t index, const std::string& name,
              const std::vector<GelBand>& bands, bool ladder) {
  const double x = kGelLeft + kLanePitch * static_cast<double>(index);
  const double middle = x + kLaneWidth / 2;
  body += "<g class=\"lane\">\n";
  AddText(
      body, middle, frame.top - 6, "start", kLabelFont, name,
      "transform=\"rotate(-45 " + Coordinate(middle) + " " + Coordinate(frame.top - 6) + ")\" ");
  body += "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(frame.wells) + "\" width=\"" +
          Coordinate(kLaneWidth) + "\" height=\"5\" fill=\"none\" stroke=\"#777777\"/>\n";
  // A band past the gel's foot is always named: the band just above it gives way.
  const bool runOff = !bands.empty() && bands.back().beyond && bands.back().distance > 0;
  const double footY = runOff ? frame.Y(bands.back().distance) : 1e9;
  double lastLabel = -1e9;
  for (const GelBand& band : bands) {
    const double y = frame.Y(band.distance);
    body += BandRect(x, y, name, band);
    if (y - lastLabel >= 11 && (&band == &bands.back() || footY - y >= 11)) {
      if (ladder) {
        AddText(body, x - 8, y + 3.5, "end", kTickFont, WithCommas(band.lengths.front()));
      } else {
        AddText(body, x + kLaneWidth + 5, y + 3.5, "start", kTickFont, BandSize(band));
      }
      lastLabel = y;
    }
  }
  body += "</g>\n";
}

}  // namespace

double GelDistance(std::size_t length) {
  const double largest = std::log10(static_cast<double>(kLadder.front()));
  const double smallest = std::log10(static_cast<double>(kLadder.back()));
  return (largest - std::log10(static_cast<double>(std::max<std::size_t>(length, 1)))) /
         (largest - smallest);
}

std::size_t ShortestResolved() {
  std::size_t length = kLadder.back();
  while (length > 1 && GelDistance(length - 1) <= kGelFoot) --length;
  return length;
}

std::vector<GelBand> BandsOf(std::vector<std::size_t> lengths, double resolution) {
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  GelBand top{kGelTop, {}, true}, foot{kGelFoot, {}, true};
  std::vector<GelBand> bands;
  for (const std::size_t length : lengths) {
    const double distance = GelDistance(length);
    if (distance < kGelTop || distance > kGelFoot) {
      (distance < kGelTop ? top : foot).lengths.push_back(length);
    } else if (!bands.empty() &&
               (bands.back().lengths.back() == length ||
                distance - GelDistance(bands.back().lengths.front()) < resolution)) {
      bands.back().lengths.push_back(length);
    } else {
      bands.push_back({distance, {length}});
    }
  }
  // A band of several lengths runs where their middle would.
  for (GelBand& band : bands) {
    band.distance = (GelDistance(band.lengths.front()) + GelDistance(band.lengths.back())) / 2;
  }
  if (!top.lengths.empty()) bands.insert(bands.begin(), std::move(top));
  if (!foot.lengths.empty()) bands.push_back(std::move(foot));
  return bands;
}

SvgPiece DrawGel(const GelDrawing& drawing) {
  const GelFrame frame = GelFrameFor(drawing);
  std::string body;
  AddText(body, 16, 24, "start", kTitleFont,
          "Gel: " + drawing.name + " (" + WithCommas(drawing.size) + " bp, " +
              (drawing.circular ? "circular" : "linear") + "), 1 % agarose");
  body += "<rect x=\"" + Coordinate(kGelLeft - 4) + "\" y=\"" + Coordinate(frame.top) +
          "\" width=\"" + Coordinate(frame.width - kGelLeft - 6) + "\" height=\"" +
          Coordinate(frame.bottom - frame.top) + "\" fill=\"#F2F2F2\" stroke=\"#999999\"/>\n";
  std::vector<GelBand> ladder;
  for (const std::size_t size : kLadder) ladder.push_back({GelDistance(size), {size}});
  DrawLane(body, frame, 0, "1 kb ladder", ladder, true);
  for (std::size_t k = 0; k < drawing.lanes.size(); ++k) {
    DrawLane(body, frame, k + 1, drawing.lanes[k].name,
             BandsOf(drawing.lanes[k].lengths, kBandHeight / kRun), false);
  }
  AddText(body, 16, frame.bottom + 20, "start", kNoteFont,
          "Bands fall with the logarithm of their length, as on a 1 % gel;");
  AddText(body, 16, frame.bottom + 36, "start", kNoteFont,
          "fragments that run together are one darker band, their count in brackets;");
  AddText(body, 16, frame.bottom + 52, "start", kNoteFont,
          "those shorter than " + WithCommas(ShortestResolved()) +
              " bp run off: one dashed band at the foot, its shortest-longest (count).");
  return {body, std::max(frame.width, 480.0), frame.bottom + 62};
}

}  // namespace enzsplit::enzcat
