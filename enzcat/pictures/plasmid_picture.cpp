#include "enzcat/pictures/plasmid_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "enzcat/pictures/cut_labels.h"
#include "enzcat/pictures/feature_names.h"
#include "enzcat/pictures/label_layout.h"
#include "enzcat/pictures/picture_style.h"
#include "enzcat/pictures/svg_text.h"
#include "text/with_commas.h"

namespace enzsplit::enzcat {
namespace {

constexpr double kLabelSize = 11;      // cut labels, monospace: their width is known beforehand
constexpr double kLabelGap = 14;       // one label's row
constexpr double kMarksAround = 7200;  // cuts closer than this part of the length share a mark

// The cuts that share one mark: the first few named in its tooltip.
struct Mark {
  std::size_t position;
  std::string tooltip;
  std::size_t named = 0, more = 0;
};
std::vector<Mark> MarksOf(const MapDrawing& drawing) {
  const std::vector<MapCut>& cuts = drawing.cuts;
  const std::size_t size = drawing.size;
  std::map<long long, Mark> marks;
  for (const MapCut& cut : cuts) {
    const auto bucket = std::llround(static_cast<double>(cut.position) * kMarksAround /
                                     static_cast<double>(std::max<std::size_t>(size, 1)));
    auto [at, made] = marks.try_emplace(bucket, Mark{cut.position, {}});
    Mark& mark = at->second;
    if (mark.named == 8) {
      ++mark.more;
      continue;
    }
    mark.tooltip += (mark.named++ ? "; " : "") + drawing.enzymes[cut.enzyme] + " cuts after " +
                    WithCommas(cut.position);
  }
  std::vector<Mark> list;
  for (auto& [bucket, mark] : marks) {
    if (mark.more) mark.tooltip += "; and " + std::to_string(mark.more) + " more";
    list.push_back(std::move(mark));
  }
  return list;
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view style) {
  return "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
         Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\" " + std::string(style);
}

std::string Text(double x, double y, std::string_view anchor, std::string_view style,
                 std::string_view text) {
  return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\" " + std::string(style) + ">" + XmlText(text) + "</text>\n";
}

// Where a feature starts and ends as it runs, and its strand: a gene and its CDS share them even
// where the CDS is joined over introns the gene's one span covers.
std::tuple<std::size_t, std::size_t, int> EndsOf(const SequenceFeature& feature) {
  if (feature.strand < 0) return {feature.spans.back().first, feature.spans.front().last, -1};
  return {feature.spans.front().first, feature.spans.back().last, feature.strand};
}

// The features a picture shows, placed on the sequence: a gene drawn again by another feature of
// the same ends on its strand (its CDS) is not, and names that feature where it has no name but
// its /product. A genome has thousands: those ends are looked up, not compared with every
// feature's.
std::vector<SequenceFeature> FeaturesShown(std::span<const SequenceFeature> features,
                                           std::size_t size, bool circular) {
  std::vector<SequenceFeature> placed;
  placed.reserve(features.size());
  for (const SequenceFeature& feature : features) {
    if (std::optional<SequenceFeature> on = OnSequence(feature, size, circular)) {
      placed.push_back(std::move(*on));
    }
  }
  using Ends = std::pair<std::tuple<std::size_t, std::size_t, int>, std::size_t>;  // and index
  std::vector<Ends> notGenes;  // every feature's but the genes', sorted
  for (std::size_t k = 0; k < placed.size(); ++k) {
    if (placed[k].key != "gene") notGenes.emplace_back(EndsOf(placed[k]), k);
  }
  std::sort(notGenes.begin(), notGenes.end());
  std::vector<bool> again(placed.size());
  for (std::size_t k = 0; k < placed.size(); ++k) {
    if (placed[k].key != "gene") continue;
    const auto at = std::lower_bound(notGenes.begin(), notGenes.end(), Ends{EndsOf(placed[k]), 0});
    if (at == notGenes.end() || at->first != EndsOf(placed[k])) continue;
    again[k] = true;
    SequenceFeature& drawn = placed[at->second];
    if ((drawn.label.empty() || drawn.namedByProduct) && !placed[k].label.empty()) {
      drawn.label = placed[k].label;
      drawn.namedByProduct = false;
    }
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    if (again[k]) continue;
    if (kept != k) placed[kept] = std::move(placed[k]);
    ++kept;
  }
  placed.resize(kept);
  return placed;
}

// Which features are named beside their arcs: all of a plasmid's; of a genome's thousands, the
// kMostFeatureNames longest (each names itself on hover all the same).
constexpr std::size_t kMostFeatureNames = 40;
std::vector<bool> FeaturesNamed(const std::vector<SequenceFeature>& features) {
  const auto length = [](const SequenceFeature& feature) {
    std::size_t bases = 0;
    for (const FeatureSpan& span : feature.spans) bases += span.last - span.first + 1;
    return bases;
  };
  std::vector<std::size_t> order(features.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return length(features[a]) > length(features[b]);
  });
  std::vector<bool> named(features.size(), false);
  for (std::size_t k = 0; k < order.size() && k < kMostFeatureNames; ++k) named[order[k]] = true;
  return named;
}

std::string FeatureName(const SequenceFeature& feature) {
  return feature.label.empty() ? feature.key : feature.label;
}

std::string FeatureTooltip(const SequenceFeature& feature) {
  std::string text = FeatureName(feature) + " (" + feature.key + "): ";
  for (std::size_t k = 0; k < feature.spans.size(); ++k) {
    text += (k ? ", " : "") + WithCommas(feature.spans[k].first) + ".." +
            WithCommas(feature.spans[k].last);
  }
  text += feature.strand < 0 ? ", other strand" : feature.strand > 0 ? ", this strand" : "";
  return text;
}

// A feature's stretches as parts of the sequence from its origin, [start, end): spans that
// follow one another joined into one, across the origin of a circular one too (an end past 1 or
// a start before 0 goes on round). The other strand's spans come from the highest down.
std::vector<std::pair<double, double>> Stretches(const SequenceFeature& feature, std::size_t size,
                                                 bool circular) {
  const auto near = [](double a, double b) { return std::abs(a - b) < 1e-12; };
  std::vector<std::pair<double, double>> stretches;
  const double length = static_cast<double>(size);
  for (const FeatureSpan& span : feature.spans) {
    const double start = static_cast<double>(span.first - 1) / length;
    const double end = static_cast<double>(span.last) / length;
    if (!stretches.empty()) {
      auto& last = stretches.back();
      if (near(last.second, start) || (circular && near(last.second, 1.0) && near(start, 0))) {
        last.second += end - start;
        continue;
      }
      if (near(end, last.first) || (circular && near(end, 1.0) && near(last.first, 0))) {
        last.first -= end - start;
        continue;
      }
    }
    stretches.emplace_back(start, end);
  }
  return stretches;
}

std::string UnlabelledNote(const CutLabels& labelled) {
  if (labelled.unlabelled.empty()) return {};
  std::string names;
  for (std::size_t k = 0; k < labelled.unlabelled.size() && k < 12; ++k) {
    names += (k ? ", " : "") + labelled.unlabelled[k];
  }
  if (labelled.unlabelled.size() > 12) {
    names += " and " + std::to_string(labelled.unlabelled.size() - 12) + " more";
  }
  return "Marks without labels (too many cuts to label; --cuts shows fewer): " + names;
}

// The notes under a map from `top` down, a line each: the enzymes marked without labels, the
// features past those held. Where the map ends below them.
double AddNotes(std::string& body, double top, double width, const MapDrawing& drawing,
                const CutLabels& labelled) {
  std::vector<std::string> notes{UnlabelledNote(labelled)};
  if (drawing.featuresPassed > 0) {
    notes.push_back("Features drawn: " + WithCommas(drawing.features.size()) + " of " +
                    WithCommas(drawing.features.size() + drawing.featuresPassed) +
                    " (one picture draws at most " + WithCommas(kMostFeatures) + ")");
  }
  // A note wider than the page goes on at a blank on the next line (11-unit sans-serif: no
  // wider than 0.6 of its size a letter).
  const auto fits = static_cast<std::size_t>(std::max(20.0, (width - 32) / (0.6 * 11)));
  for (const std::string& note : notes) {
    for (std::size_t from = 0; from < note.size();) {
      std::size_t end = note.size();
      if (end - from > fits) {
        end = note.rfind(' ', from + fits);
        if (end == std::string::npos || end <= from) end = std::min(note.size(), from + fits);
      }
      body += Text(16, top, "start", kNoteFont, note.substr(from, end - from));
      top += from == 0 && end == note.size() ? 20 : 15;
      from = end < note.size() && note[end] == ' ' ? end + 1 : end;
    }
  }
  return top;
}

// A point on a circle round (cx, cy): `part` of the way round clockwise from the top.
struct Point {
  double x, y;
};
Point OnCircle(double cx, double cy, double radius, double part) {
  const double angle = 2 * std::numbers::pi * part;
  return {cx + radius * std::sin(angle), cy - radius * std::cos(angle)};
}

std::string ArcPath(double cx, double cy, double radius, double from, double to) {
  const Point start = OnCircle(cx, cy, radius, from), end = OnCircle(cx, cy, radius, to);
  if (to - from >= 1.0 - 1e-9) {  // the whole circle: two halves
    const Point half = OnCircle(cx, cy, radius, from + 0.5);
    return "M" + Coordinate(start.x) + "," + Coordinate(start.y) + " A" + Coordinate(radius) + "," +
           Coordinate(radius) + " 0 0 1 " + Coordinate(half.x) + "," + Coordinate(half.y) + " A" +
           Coordinate(radius) + "," + Coordinate(radius) + " 0 0 1 " + Coordinate(start.x) + "," +
           Coordinate(start.y);
  }
  return "M" + Coordinate(start.x) + "," + Coordinate(start.y) + " A" + Coordinate(radius) + "," +
         Coordinate(radius) + " 0 " + (to - from > 0.5 ? "1" : "0") + " 1 " + Coordinate(end.x) +
         "," + Coordinate(end.y);
}

std::string Polygon(const std::vector<Point>& points, std::string_view colour) {
  std::string text = "<polygon points=\"";
  // Appended a piece at a time: GCC 12 at -O3 misjudges a literal added before a string
  // (-Wrestrict).
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k > 0) text += ' ';
    text += Coordinate(points[k].x);
    text += ',';
    text += Coordinate(points[k].y);
  }
  return text + "\" fill=\"" + std::string(colour) + "\"/>\n";
}

constexpr double kCircleRadius = 200;
constexpr double kCutLabelRing = kCircleRadius + 34;  // where a cut label would stand
// The cut labels stand in a column on either side, this far from the centre: every leader stays
// nearer the centre than its column, so that none runs across a label.
constexpr double kLabelColumn = kCircleRadius + 40;
constexpr double kLabelsTop = 24;  // the top label's baseline

// Where a circular map stands: the page's width, the circle's centre, and the sequence's length
// to divide by (1 for an empty one).
struct Circle {
  double width, cx, cy;
  double size;
};

// The widest cut label sets the columns' room on either side; the taller column, how far down
// the circle stands, so that its labels run as far above it as below.
Circle CircleFor(const MapDrawing& drawing, const CutLabels& labelled) {
  const double size = static_cast<double>(std::max<std::size_t>(drawing.size, 1));
  double widest = 0;
  std::size_t right = 0;
  for (const CutLabel& label : labelled.labels) {
    widest = std::max(widest, MonospaceWidth(CutLabelText(drawing, labelled, label), kLabelSize));
    if (std::fmod(static_cast<double>(label.position) / size, 1.0) < 0.5) ++right;
  }
  const double tallest =
      kLabelGap * static_cast<double>(std::max(right, labelled.labels.size() - right));
  const double width = std::max(760.0, 2 * (kLabelColumn + widest + 16));
  return {width, width / 2, std::max(60 + kCutLabelRing, kLabelsTop + tallest / 2), size};
}

// A cut label of a circular map: its label, where round the circle its place is, and its height.
struct CircleLabel {
  std::size_t label;
  double part;
  double y;
};

// The cut labels of a circular map, a column on each side, and where the lowest one ends.
struct LabelColumns {
  std::vector<CircleLabel> right, left;
  double lowest;
};

// Moves a column's labels apart from where their marks are, keeping them in order of height,
// as far below the circle's centre at most as the column's top is above it.
void PlaceColumn(std::vector<CircleLabel>& column, const Circle& circle) {
  for (CircleLabel& label : column) {
    label.y = OnCircle(circle.cx, circle.cy, kCutLabelRing, label.part).y;
  }
  std::stable_sort(column.begin(), column.end(),
                   [](const CircleLabel& a, const CircleLabel& b) { return a.y < b.y; });
  std::vector<double> wanted;
  for (const CircleLabel& label : column) wanted.push_back(label.y);
  const std::vector<double> placed =
      SpreadApart(wanted, kLabelGap, kLabelsTop, 2 * circle.cy - kLabelsTop + kLabelGap);
  for (std::size_t k = 0; k < column.size(); ++k) column[k].y = placed[k];
}

// Each label in the column of its side of the circle.
LabelColumns PlaceCircleLabels(const CutLabels& labelled, const Circle& circle) {
  LabelColumns columns;
  for (std::size_t k = 0; k < labelled.labels.size(); ++k) {
    const double part = static_cast<double>(labelled.labels[k].position) / circle.size;
    (std::fmod(part, 1.0) < 0.5 ? columns.right : columns.left)
        .push_back({k, std::fmod(part, 1.0), 0});
  }
  PlaceColumn(columns.right, circle);
  PlaceColumn(columns.left, circle);
  columns.lowest = circle.cy + kCutLabelRing + 30;
  for (const auto* column : {&columns.right, &columns.left}) {
    for (const CircleLabel& label : *column) {
      columns.lowest = std::max(columns.lowest, label.y + kLabelGap);
    }
  }
  return columns;
}

// The backbone, and the scale inside it: a tick a step from the origin, each with its base.
void DrawRingAndScale(std::string& body, const MapDrawing& drawing, const Circle& circle) {
  const double cx = circle.cx, cy = circle.cy;
  body += "<circle cx=\"" + Coordinate(cx) + "\" cy=\"" + Coordinate(cy) + "\" r=\"" +
          Coordinate(kCircleRadius) + "\" fill=\"none\" stroke=\"" + std::string(kBackbone) +
          "\" stroke-width=\"3\"/>\n";
  const std::size_t step = TickStep(drawing.size);
  body += "<g class=\"scale\" stroke=\"" + std::string(kScale) + "\" stroke-width=\"1\">\n";
  std::string tickLabels;
  for (std::size_t at = 0; at < drawing.size; at += step) {
    const double part = static_cast<double>(at) / circle.size;
    const Point outer = OnCircle(cx, cy, kCircleRadius - 3, part),
                inner = OnCircle(cx, cy, kCircleRadius - 10, part),
                text = OnCircle(cx, cy, kCircleRadius - 22, part);
    body += Line(outer.x, outer.y, inner.x, inner.y, "/>\n");
    const std::string_view anchor = part < 0.02 || std::abs(part - 0.5) < 0.02 ? "middle"
                                    : part < 0.5                               ? "end"
                                                                               : "start";
    tickLabels += Text(text.x, text.y + 4, anchor, kTickFont, WithCommas(at == 0 ? 1 : at));
  }
  body += "</g>\n<g class=\"ticks\">\n" + tickLabels + "</g>\n";
}

// The features a circular map shows: each one's arcs and how far round they reach (in parts of
// the way round), and its track.
struct CircleFeatures {
  std::vector<SequenceFeature> features;
  std::vector<std::vector<std::pair<double, double>>> stretches;
  std::vector<LabelExtent> extents;
  std::vector<std::size_t> tracks;
};

CircleFeatures PlaceCircleFeatures(const MapDrawing& drawing) {
  CircleFeatures placed;
  placed.features = FeaturesShown(drawing.features, drawing.size, drawing.circular);
  for (const SequenceFeature& feature : placed.features) {
    placed.stretches.push_back(Stretches(feature, drawing.size, true));
    const auto& stretches = placed.stretches.back();
    double first = stretches.front().first, last = stretches.front().second;
    for (const auto& [from, to] : stretches) {
      first = std::min(first, from);
      last = std::max(last, to);
    }
    placed.extents.push_back({first, last});
  }
  // Tracks so that no feature lies on another in its track.
  placed.tracks = StackInRows(placed.extents, 0.004, true);
  return placed;
}

// One feature's arcs at `radius`, the last with an arrowhead at the end the feature runs to.
void DrawFeatureArcs(std::string& body, const SequenceFeature& feature,
                     const std::vector<std::pair<double, double>>& parts, double radius,
                     const Circle& circle) {
  const double cx = circle.cx, cy = circle.cy;
  const std::string colour(FeatureColour(feature.key));
  body += "<g class=\"feature\"><title>" + XmlText(FeatureTooltip(feature)) + "</title>\n";
  for (std::size_t s = 0; s < parts.size(); ++s) {
    auto [from, to] = parts[s];
    // The arrowhead takes the end the feature runs to, 12 units long.
    const bool head = feature.strand != 0 && s + 1 == parts.size();
    const double headPart = std::min((to - from) * 0.6, 12 / (2 * std::numbers::pi * radius));
    if (head && feature.strand > 0) to -= headPart;
    if (head && feature.strand < 0) from += headPart;
    body += "<path d=\"" + ArcPath(cx, cy, radius, from, to) + "\" fill=\"none\" stroke=\"" +
            colour + "\" stroke-width=\"9\"/>\n";
    if (head) {
      const double base = feature.strand > 0 ? to : from;
      const double tip = feature.strand > 0 ? to + headPart : from - headPart;
      body += Polygon({OnCircle(cx, cy, radius + 8, base), OnCircle(cx, cy, radius, tip),
                       OnCircle(cx, cy, radius - 8, base)},
                      colour);
    }
  }
  body += "</g>\n";
}

// A feature's name to write inside its arc: where round the circle, and the arc's radius.
struct FeatureLabel {
  std::size_t feature;
  double part, radius;
};

double TrackRadius(std::size_t track) {
  return kCircleRadius - 58 - 16 * static_cast<double>(track % 5);
}

// The features inside the circle, a ring a track (five, taken again past the fifth); the names
// of those FeaturesNamed chooses, to be written over them.
std::vector<FeatureLabel> DrawCircleFeatures(std::string& body, const CircleFeatures& placed,
                                             const Circle& circle) {
  std::vector<FeatureLabel> labels;
  const std::vector<bool> named = FeaturesNamed(placed.features);
  for (std::size_t k = 0; k < placed.features.size(); ++k) {
    const double radius = TrackRadius(placed.tracks[k]);
    DrawFeatureArcs(body, placed.features[k], placed.stretches[k], radius, circle);
    const LabelExtent& extent = placed.extents[k];
    const double middle = std::fmod((extent.left + extent.right) / 2 + 1.0, 1.0);
    if (named[k]) labels.push_back({k, middle, radius});
  }
  return labels;
}

// Every arc drawn, for the names to keep off: the stroke's half width and a little.
RingArcs ArcsOf(const CircleFeatures& placed, const Circle& circle) {
  RingArcs arcs({circle.cx, circle.cy}, 6.5);
  for (std::size_t k = 0; k < placed.features.size(); ++k) {
    for (const auto& [from, to] : placed.stretches[k]) {
      arcs.Add(TrackRadius(placed.tracks[k]), from, to);
    }
  }
  arcs.Seal();
  return arcs;
}

// Feature names inside the circle (at most kMostFeatureNames), the longest features first, each
// off every arc and name and the sequence's title, with a leader to its arc where it stands away
// from it (PlaceFeatureNames), its feature on hover. Returns the features whose names found no
// room, for the key.
std::vector<std::size_t> DrawFeatureNames(std::string& body, std::vector<FeatureLabel> labels,
                                          const CircleFeatures& placed, const Circle& circle,
                                          const std::string& title) {
  const std::vector<LabelExtent>& extents = placed.extents;
  std::stable_sort(labels.begin(), labels.end(), [&](const auto& a, const auto& b) {
    return extents[a.feature].right - extents[a.feature].left >
           extents[b.feature].right - extents[b.feature].left;
  });
  const double cx = circle.cx, cy = circle.cy;
  const double titleHalf =
      std::max(MonospaceWidth(title, 16) * 0.6, 70.0);  // bold sans: narrower than mono
  std::vector<NameToPlace> names;
  for (const FeatureLabel& label : labels) {
    names.push_back({FeatureName(placed.features[label.feature]), label.part, label.radius});
  }
  const std::vector<PlacedName> spots =
      PlaceFeatureNames(names, {cx, cy}, kCircleRadius - 50, ArcsOf(placed, circle),
                        {{cx - titleHalf, cx + titleHalf, cy - 24, cy + 20}});
  std::vector<std::size_t> keyed;
  body += "<g class=\"feature-names\">\n";
  for (std::size_t k = 0; k < spots.size(); ++k) {
    const PlacedName& spot = spots[k];
    const std::size_t feature = labels[k].feature;
    if (!spot.placed) {
      keyed.push_back(feature);
      continue;
    }
    body += "<g><title>" + XmlText(FeatureTooltip(placed.features[feature])) + "</title>";
    if (spot.led) {
      body += Line(spot.from.x, spot.from.y, spot.to.x, spot.to.y,
                   "stroke=\"" + std::string(kLeaderColour) + "\" stroke-width=\"0.6\"/>");
    }
    body += Text(spot.x, spot.y, spot.toLeft ? "end" : "start", kFeatureFont, names[k].text);
    body += "</g>\n";
  }
  body += "</g>\n";
  std::sort(keyed.begin(), keyed.end());
  return keyed;
}

// A mark across the backbone at each cut (cuts close together share one), its enzymes on hover.
void DrawCircleMarks(std::string& body, const MapDrawing& drawing, const Circle& circle) {
  body += "<g class=\"cuts\" stroke=\"" + std::string(kCutColour) + "\" stroke-width=\"1.5\">\n";
  for (const Mark& mark : MarksOf(drawing)) {
    const double part = static_cast<double>(mark.position) / circle.size;
    const Point inner = OnCircle(circle.cx, circle.cy, kCircleRadius - 7, part),
                outer = OnCircle(circle.cx, circle.cy, kCircleRadius + 7, part);
    body += Line(inner.x, inner.y, outer.x, outer.y,
                 "><title>" + XmlText(mark.tooltip) + "</title></line>\n");
  }
  body += "</g>\n";
}

// A cut label, its hover text naming every enzyme of its group.
std::string CutLabelElement(const MapDrawing& drawing, const CutLabels& labelled,
                            const CutLabel& label, const std::string& text) {
  return "<g><title>" + XmlText(CutLabelTitle(drawing, labelled, label)) + "</title>" + text +
         "</g>\n";
}

// Each cut label in its column, with a leader from its mark out round the circle to it.
void DrawCircleLabels(std::string& body, const MapDrawing& drawing, const CutLabels& labelled,
                      const LabelColumns& columns, const Circle& circle) {
  const double cx = circle.cx, cy = circle.cy;
  body += "<g class=\"labels\">\n";
  for (const auto* column : {&columns.right, &columns.left}) {
    const bool onRight = column == &columns.right;
    for (const CircleLabel& label : *column) {
      const double x = cx + (onRight ? kLabelColumn : -kLabelColumn);
      const Point from = OnCircle(cx, cy, kCircleRadius + 8, label.part);
      const std::vector<LayoutPoint> leader = LeaderRound({cx, cy}, kCircleRadius + 18, label.part,
                                                          {x + (onRight ? -3 : 3), label.y - 4});
      std::string points = Coordinate(from.x) + "," + Coordinate(from.y);
      // Appended piece by piece: GCC 12 at -O3 takes " " + a temporary string for an overlapping
      // copy (a false -Wrestrict, an error under -Werror).
      for (const LayoutPoint& point : leader) {
        points += ' ';
        points += Coordinate(point.x);
        points += ',';
        points += Coordinate(point.y);
      }
      body += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
              std::string(kLeaderColour) + "\" stroke-width=\"0.8\"/>\n";
      const CutLabel& cut = labelled.labels[label.label];
      body += CutLabelElement(drawing, labelled, cut,
                              Text(x, label.y, onRight ? "start" : "end", kLabelFont,
                                   CutLabelText(drawing, labelled, cut)));
    }
  }
  body += "</g>\n";
}

// The key under a map, from `top`: each feature whose name found no room on it, its colour, name,
// key and bases, as many a row as the width holds; and how many features are named on hover
// alone (a genome's past the kMostFeatureNames longest). Where the map ends below it.
double DrawFeatureKey(std::string& body, double top, double width,
                      const std::vector<SequenceFeature>& features,
                      const std::vector<std::size_t>& keyed, std::size_t unnamed) {
  if (keyed.empty() && unnamed == 0) return top;
  constexpr double kEntryWidth = 300;
  const auto perRow =
      static_cast<std::size_t>(std::max(1.0, std::floor((width - 32) / kEntryWidth)));
  body += "<g class=\"feature-key\">\n";
  body += Text(16, top, "start", kNoteFont, "Features without room for their names on the map:");
  double y = top;
  for (std::size_t k = 0; k < keyed.size(); ++k) {
    const SequenceFeature& feature = features[keyed[k]];
    if (k % perRow == 0) y += 16;
    const double x = 16 + kEntryWidth * static_cast<double>(k % perRow);
    body += "<g><title>" + XmlText(FeatureTooltip(feature)) + "</title><rect x=\"" + Coordinate(x) +
            "\" y=\"" + Coordinate(y - 9) + "\" width=\"10\" height=\"10\" fill=\"" +
            std::string(FeatureColour(feature.key)) + "\"/>";
    const auto [first, last, strand] = EndsOf(feature);
    std::string entry = FeatureName(feature) + " (" + feature.key + ", " + WithCommas(first) +
                        ".." + WithCommas(last) + ")";
    if (MonospaceWidth(entry, 10) > kEntryWidth - 20) entry = FeatureName(feature);
    body += Text(x + 14, y, "start", kFeatureFont, entry) + "</g>\n";
  }
  if (unnamed > 0) {
    y += 16;
    body += Text(16, y, "start", kNoteFont,
                 "and " + WithCommas(unnamed) + " features more, each named on hover");
  }
  body += "</g>\n";
  return y + 20;
}

SvgPiece DrawCircle(const MapDrawing& drawing, const CutLabels& labelled) {
  const Circle circle = CircleFor(drawing, labelled);
  const LabelColumns columns = PlaceCircleLabels(labelled, circle);
  std::string body;
  DrawRingAndScale(body, drawing, circle);
  // The features inside the circle, the first track outermost, and their names over them.
  const CircleFeatures features = PlaceCircleFeatures(drawing);
  std::vector<FeatureLabel> names = DrawCircleFeatures(body, features, circle);
  const std::size_t unnamed = features.features.size() - names.size();
  const std::vector<std::size_t> keyed =
      DrawFeatureNames(body, std::move(names), features, circle, drawing.name);
  // The marks, then each label in its column with a line led out to its mark.
  DrawCircleMarks(body, drawing, circle);
  DrawCircleLabels(body, drawing, labelled, columns, circle);
  // The sequence's name and size in the middle.
  body += Text(circle.cx, circle.cy - 6, "middle", kTitleFont, drawing.name);
  body += Text(circle.cx, circle.cy + 14, "middle", kSubtitleFont,
               WithCommas(drawing.size) + " bp, circular");
  const double notesEnd = AddNotes(body, columns.lowest + 10, circle.width, drawing, labelled);
  const double height =
      DrawFeatureKey(body, notesEnd, circle.width, features.features, keyed, unnamed);
  return {std::move(body), circle.width, height};
}

constexpr double kLineLeft = 50, kLineLength = 900;

// Where a linear map's bases stand along its line.
struct LineScale {
  double size;  // the sequence's length to divide by (1 for an empty one)
  double X(double position) const { return kLineLeft + kLineLength * position / size; }
};

// The cut labels of a linear map: upright above the line, one a column, moved apart along it.
struct LineLabels {
  std::vector<std::size_t> order;  // the labelled cuts, in order of place
  std::vector<double> columns;     // by label: where along the line it stands
  double tallest = 0;              // the longest label's length, standing up
};

LineLabels PlaceLineLabels(const MapDrawing& drawing, const CutLabels& labelled,
                           const LineScale& scale) {
  LineLabels labels;
  std::vector<double> wanted;
  for (std::size_t k = 0; k < labelled.labels.size(); ++k) {  // in order of place already
    const CutLabel& label = labelled.labels[k];
    labels.order.push_back(k);
    labels.tallest = std::max(labels.tallest,
                              MonospaceWidth(CutLabelText(drawing, labelled, label), kLabelSize));
    wanted.push_back(scale.X(static_cast<double>(label.position)));
  }
  labels.columns = SpreadApart(wanted, kLabelGap, 10, kLineLeft + kLineLength + 40);
  return labels;
}

// The backbone at `lineY`, and the scale under it: a tick a step, the last at the length.
void DrawLineAndScale(std::string& body, const MapDrawing& drawing, const LineScale& scale,
                      double lineY) {
  body += Line(kLineLeft, lineY, kLineLeft + kLineLength, lineY,
               "stroke=\"" + std::string(kBackbone) + "\" stroke-width=\"3\"/>\n");
  const std::size_t step = TickStep(drawing.size);
  body += "<g class=\"scale\" stroke=\"" + std::string(kScale) + "\" stroke-width=\"1\">\n";
  std::string tickLabels;
  std::vector<std::size_t> ticks{1};
  for (std::size_t at = step; at < drawing.size; at += step) ticks.push_back(at);
  if (drawing.size > 1) ticks.push_back(drawing.size);
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    // The last tick's label is the length; one closer to it than half a step is not labelled.
    const bool crowded = k + 2 == ticks.size() && ticks.back() - ticks[k] < step / 2;
    const double x = scale.X(static_cast<double>(ticks[k]));
    body += Line(x, lineY + 3, x, lineY + 10, "/>\n");
    if (!crowded) tickLabels += Text(x, lineY + 22, "middle", kTickFont, WithCommas(ticks[k]));
  }
  body += "</g>\n<g class=\"ticks\">\n" + tickLabels + "</g>\n";
}

// A mark across the line at each cut (cuts close together share one), its enzymes on hover.
void DrawLineMarks(std::string& body, const MapDrawing& drawing, const LineScale& scale,
                   double lineY) {
  body += "<g class=\"cuts\" stroke=\"" + std::string(kCutColour) + "\" stroke-width=\"1.5\">\n";
  for (const Mark& mark : MarksOf(drawing)) {
    const double x = scale.X(static_cast<double>(mark.position));
    body +=
        Line(x, lineY - 8, x, lineY + 8, "><title>" + XmlText(mark.tooltip) + "</title></line>\n");
  }
  body += "</g>\n";
}

// Each cut label upright in its column, its foot at `labelFoot`, with a leader down to its mark.
void DrawUprightLabels(std::string& body, const MapDrawing& drawing, const CutLabels& labelled,
                       const LineLabels& labels, const LineScale& scale, double lineY,
                       double labelFoot) {
  body += "<g class=\"labels\">\n";
  for (std::size_t k = 0; k < labels.order.size(); ++k) {
    const CutLabel& cut = labelled.labels[labels.order[k]];
    const double column = labels.columns[k];
    const double x = scale.X(static_cast<double>(cut.position));
    body += "<polyline points=\"" + Coordinate(x) + "," + Coordinate(lineY - 9) + " " +
            Coordinate(x) + "," + Coordinate(lineY - 18) + " " + Coordinate(column) + "," +
            Coordinate(labelFoot + 8) + "\" fill=\"none\" stroke=\"" + std::string(kLeaderColour) +
            "\" stroke-width=\"0.8\"/>\n";
    // Upright: the text runs up from its foot, turned about it.
    const double textX = column + 4;
    body +=
        CutLabelElement(drawing, labelled, cut,
                        "<text x=\"" + Coordinate(textX) + "\" y=\"" + Coordinate(labelFoot + 4) +
                            "\" text-anchor=\"start\" transform=\"rotate(-90 " + Coordinate(textX) +
                            " " + Coordinate(labelFoot + 4) + ")\" " + std::string(kLabelFont) +
                            ">" + XmlText(CutLabelText(drawing, labelled, cut)) + "</text>");
  }
  body += "</g>\n";
}

// A feature's name stands under its longest piece: a feature joined across the origin is drawn
// at both ends of the line, and its middle is far from either.
double NameX(const SequenceFeature& feature, const LineScale& scale) {
  const FeatureSpan* longest = &feature.spans.front();
  for (const FeatureSpan& span : feature.spans) {
    if (span.last - span.first > longest->last - longest->first) longest = &span;
  }
  return scale.X(static_cast<double>(longest->first - 1 + longest->last) / 2);
}

// Where each feature and its name reach along the line, in parts of the picture's width, for
// StackInRows.
std::vector<LabelExtent> LineExtents(const std::vector<SequenceFeature>& features,
                                     const LineScale& scale) {
  std::vector<LabelExtent> extents;
  for (const SequenceFeature& feature : features) {
    double first = scale.size, last = 0;
    for (const FeatureSpan& span : feature.spans) {
      first = std::min(first, static_cast<double>(span.first - 1));
      last = std::max(last, static_cast<double>(span.last));
    }
    const double middle = NameX(feature, scale);
    const double half = MonospaceWidth(FeatureName(feature), 10) / 2;
    // In parts of the line's length, the label's room included.
    extents.push_back({std::min(scale.X(first), middle - half) / (kLineLength + 2 * kLineLeft),
                       std::max(scale.X(last), middle + half) / (kLineLength + 2 * kLineLeft)});
  }
  return extents;
}

// One feature's bars at height `y`, a span each, the last with an arrowhead at the end the
// feature runs to.
void DrawFeatureBars(std::string& body, const SequenceFeature& feature, const LineScale& scale,
                     double y) {
  const std::string colour(FeatureColour(feature.key));
  body += "<g class=\"feature\"><title>" + XmlText(FeatureTooltip(feature)) + "</title>\n";
  for (std::size_t s = 0; s < feature.spans.size(); ++s) {
    double from = scale.X(static_cast<double>(feature.spans[s].first - 1));
    double to = scale.X(static_cast<double>(feature.spans[s].last));
    const bool head = feature.strand != 0 && s + 1 == feature.spans.size();
    const double headLength = std::min((to - from) * 0.6, 10.0);
    if (head && feature.strand > 0) to -= headLength;
    if (head && feature.strand < 0) from += headLength;
    body += "<rect x=\"" + Coordinate(from) + "\" y=\"" + Coordinate(y - 4.5) + "\" width=\"" +
            Coordinate(std::max(to - from, 0.5)) + "\" height=\"9\" fill=\"" + colour + "\"/>\n";
    if (head) {
      const double base = feature.strand > 0 ? to : from;
      const double tip = feature.strand > 0 ? to + headLength : from - headLength;
      body += Polygon({{base, y - 8}, {tip, y}, {base, y + 8}}, colour);
    }
  }
  body += "</g>\n";
}

// The features below the scale, in tracks: each bar with its label under it. Where they end.
double DrawLineFeatures(std::string& body, const MapDrawing& drawing, const LineScale& scale,
                        double lineY) {
  const std::vector<SequenceFeature> features =
      FeaturesShown(drawing.features, drawing.size, drawing.circular);
  const std::vector<std::size_t> tracks = StackInRows(LineExtents(features, scale), 0.005, false);
  const std::vector<bool> named = FeaturesNamed(features);
  double bottom = lineY + 36;
  std::string names;  // drawn over every bar, as the circle's are
  for (std::size_t k = 0; k < features.size(); ++k) {
    const SequenceFeature& feature = features[k];
    // A genome's thousands of features share eight tracks; a plasmid's never need so many.
    const double y = lineY + 44 + 34 * static_cast<double>(tracks[k] % 8);
    DrawFeatureBars(body, feature, scale, y);
    if (named[k]) {
      names += Text(NameX(feature, scale), y + 20, "middle", kFeatureFont, FeatureName(feature));
    }
    bottom = std::max(bottom, y + 30);
  }
  if (!names.empty()) body += "<g class=\"feature-names\">\n" + names + "</g>\n";
  return bottom;
}

SvgPiece DrawLine(const MapDrawing& drawing, const CutLabels& labelled) {
  const LineScale scale{static_cast<double>(std::max<std::size_t>(drawing.size, 1))};
  const LineLabels labels = PlaceLineLabels(drawing, labelled, scale);
  double width = kLineLeft + kLineLength + 50;
  for (double x : labels.columns) width = std::max(width, x + 20);
  const double titleY = 24;
  const double labelFoot = titleY + 20 + labels.tallest;  // where the upright labels start
  const double lineY = labelFoot + 40;
  std::string body;
  body += Text(kLineLeft, titleY, "start", kTitleFont,
               drawing.name + ", " + WithCommas(drawing.size) + " bp, linear");
  DrawLineAndScale(body, drawing, scale, lineY);
  DrawLineMarks(body, drawing, scale, lineY);
  DrawUprightLabels(body, drawing, labelled, labels, scale, lineY, labelFoot);
  const double bottom = DrawLineFeatures(body, drawing, scale, lineY);
  const double height = AddNotes(body, bottom, width, drawing, labelled);
  return {std::move(body), width, height};
}

}  // namespace

std::size_t TickStep(std::size_t size) {
  std::size_t power = 1;
  for (;;) {
    for (const std::size_t times : {1, 2, 5}) {
      if (power * times * 12 >= size) return power * times;
    }
    power *= 10;
  }
}

SvgPiece DrawMap(const MapDrawing& drawing) {
  const CutLabels labelled = ChooseCutLabels(drawing, kMostLabels);
  return drawing.circular ? DrawCircle(drawing, labelled) : DrawLine(drawing, labelled);
}

}  // namespace enzsplit::enzcat
