// enzcat map --format svg: each picture read back as XML and held to what it means: a mark at the
// angle (a circle) or the x (a line) its cut's place gives, a label per cut, no two labels on one
// another, features drawn where they lie, a gel's bands where their lengths run.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "enzcat/pictures/cut_labels.h"
#include "enzcat/pictures/gel_picture.h"
#include "enzcat/pictures/label_layout.h"
#include "enzcat/pictures/svg_text.h"
#include "tests/enzcat/map_fixture.h"
#include "text/with_commas.h"

namespace enzsplit::enzcat {
namespace {

using tinyxml2::XMLElement;

// Every element named `name` under `from`, depth first, with the class of the group it is in.
void Collect(const XMLElement* from, std::string_view name, std::string_view group,
             std::vector<std::pair<const XMLElement*, std::string>>& found) {
  for (const XMLElement* child = from->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const char* kind = child->Attribute("class");
    const std::string inGroup = kind ? kind : std::string(group);
    if (name == child->Name()) found.emplace_back(child, inGroup);
    Collect(child, name, inGroup, found);
  }
}

std::vector<const XMLElement*> Elements(const tinyxml2::XMLDocument& svg, std::string_view name,
                                        std::string_view group) {
  std::vector<std::pair<const XMLElement*, std::string>> found;
  Collect(svg.RootElement(), name, "", found);
  std::vector<const XMLElement*> chosen;
  for (const auto& [element, inGroup] : found) {
    if (inGroup == group) chosen.push_back(element);
  }
  return chosen;
}

std::string TextOf(const XMLElement* element) {
  return element->GetText() ? element->GetText() : "";
}
std::string TitleOf(const XMLElement* element) {
  const XMLElement* title = element->FirstChildElement("title");
  return title ? TextOf(title) : "";
}

// Where a label's letters lie: the box its text takes, 11 units monospace.
struct Box {
  double left, right, top, bottom;
};
Box LabelBox(const XMLElement* text) {
  const double x = text->DoubleAttribute("x"), y = text->DoubleAttribute("y");
  const double width = MonospaceWidth(TextOf(text), 11);
  const std::string anchor = text->Attribute("text-anchor");
  const double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
  if (text->Attribute("transform")) return {x - 9, x + 2, y - width, y};  // upright
  return {left, left + width, y - 9, y + 2};
}
// A feature's name (10 units) with a blank after it: two names on one row that touch read as one
// word.
Box FeatureNameBox(const XMLElement* text) {
  const double x = text->DoubleAttribute("x"), y = text->DoubleAttribute("y");
  const double width = MonospaceWidth(TextOf(text), 10);
  const bool end = std::string(text->Attribute("text-anchor")) == "end";
  return {end ? x - width : x, (end ? x : x + width) + MonospaceWidth(" ", 10), y - 9, y + 3};
}
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class MapPicture : public Map {
 protected:
  // Runs map with `arguments` and reads standard output as XML; fails the test when it is not.
  void Draw(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--format", "svg"});
    ASSERT_EQ(Run(arguments), 0) << Err();
    ASSERT_EQ(svg_.Parse(Out().c_str()), tinyxml2::XML_SUCCESS) << Out();
    const XMLElement* root = svg_.RootElement();
    ASSERT_STREQ(root->Name(), "svg");
    EXPECT_STREQ(root->Attribute("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_STREQ(root->Attribute("version"), "1.1");
    EXPECT_NE(root->Attribute("viewBox"), nullptr);
  }
  std::vector<const XMLElement*> Labels() const { return Elements(svg_, "text", "labels"); }
  void ExpectNoLabelOnAnother() const {
    const std::vector<const XMLElement*> labels = Labels();
    for (std::size_t a = 0; a < labels.size(); ++a) {
      for (std::size_t b = a + 1; b < labels.size(); ++b) {
        EXPECT_FALSE(Overlap(LabelBox(labels[a]), LabelBox(labels[b])))
            << TextOf(labels[a]) << " and " << TextOf(labels[b]);
      }
    }
  }
  // Every feature name drawn lies a blank apart from the others; their count.
  std::size_t ExpectFeatureNamesApart() const {
    const std::vector<const XMLElement*> names = Elements(svg_, "text", "feature-names");
    for (std::size_t a = 0; a < names.size(); ++a) {
      for (std::size_t b = a + 1; b < names.size(); ++b) {
        EXPECT_FALSE(Overlap(FeatureNameBox(names[a]), FeatureNameBox(names[b])))
            << TextOf(names[a]) << " and " << TextOf(names[b]);
      }
    }
    return names.size();
  }
  std::vector<std::string> LabelTexts() const {
    std::vector<std::string> texts;
    for (const XMLElement* label : Labels()) texts.push_back(TextOf(label));
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  tinyxml2::XMLDocument svg_;
};

// A sequence of 1,000 bases, EcoRI's site at `ecoRI` (cut after its first base), the rest A; with
// kNear, an enzyme that cuts 3 bases after EcoRI there.
std::string Plasmid(std::size_t ecoRI) {
  std::string bases(1000, 'A');
  bases.replace(ecoRI - 1, 6, "GAATTC");
  return bases;
}
const std::string kNear = Line("Near", "AT/TCAA");

// The part of the way round clockwise from the top at which (x, y) stands from the map's circle's
// centre.
double PartRound(const tinyxml2::XMLDocument& svg, double x, double y) {
  std::vector<std::pair<const XMLElement*, std::string>> circles;
  Collect(svg.RootElement(), "circle", "", circles);
  const double cx = circles.at(0).first->DoubleAttribute("cx");
  const double cy = circles.at(0).first->DoubleAttribute("cy");
  return std::fmod(std::atan2(x - cx, cy - y) / (2 * std::numbers::pi) + 1.0, 1.0);
}
double PartRound(const tinyxml2::XMLDocument& svg, const XMLElement* mark) {
  return PartRound(svg, (mark->DoubleAttribute("x1") + mark->DoubleAttribute("x2")) / 2,
                   (mark->DoubleAttribute("y1") + mark->DoubleAttribute("y2")) / 2);
}

// Two enzymes cutting 3 bases apart, and one at the far side: on a circle each mark stands at
// its cut's angle, each cut has its label, and the two close labels are led apart.
TEST_F(MapPicture, CircleMarksEachCutAtItsAngleAndKeepsLabelsApart) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + kNear + Line("HindIII", "A/AGCTT"));
  std::string bases = Plasmid(200);
  bases.replace(699, 6, "AAGCTT");
  files_.SetFile("p.fa", ">p\n" + bases + "\n");
  Draw({"--circular", "lab.enz", "p.fa"});
  const std::vector<const XMLElement*> marks = Elements(svg_, "line", "cuts");
  ASSERT_EQ(marks.size(), 3u);
  const std::vector<std::pair<double, std::string>> wanted = {
      {200.0 / 1000, "EcoRI cuts after 200"},
      {203.0 / 1000, "Near cuts after 203"},
      {700.0 / 1000, "HindIII cuts after 700"}};
  for (const auto& [part, title] : wanted) {
    const auto mark =
        std::find_if(marks.begin(), marks.end(),
                     [&title = title](const XMLElement* m) { return TitleOf(m) == title; });
    ASSERT_NE(mark, marks.end()) << title;
    EXPECT_NEAR(PartRound(svg_, *mark), part, 0.0002) << title;
  }
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"EcoRI (200)", "HindIII (700)", "Near (203)"}));
  ExpectNoLabelOnAnother();
  // The two close labels are both on the right, the far one on the left.
  for (const XMLElement* label : Labels()) {
    EXPECT_STREQ(label->Attribute("text-anchor"),
                 TextOf(label).starts_with("HindIII") ? "end" : "start");
  }
}

// On a line, a mark's x is the line's start plus its share of the length; the upright labels
// stand apart.
TEST_F(MapPicture, LineMarksEachCutAtItsPlace) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + kNear);
  files_.SetFile("p.fa", ">p\n" + Plasmid(500) + "\n");
  Draw({"--linear", "lab.enz", "p.fa"});
  const std::vector<const XMLElement*> marks = Elements(svg_, "line", "cuts");
  ASSERT_EQ(marks.size(), 2u);
  for (const XMLElement* mark : marks) {
    const double cut = TitleOf(mark).starts_with("EcoRI") ? 500 : 503;
    EXPECT_NEAR(mark->DoubleAttribute("x1"), 50 + 900 * cut / 1000, 0.06) << TitleOf(mark);
  }
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"EcoRI (500)", "Near (503)"}));
  ExpectNoLabelOnAnother();
}

// Enzymes cutting at the same places share a label, the first two named and the others
// counted, every name on hover; enzymes whose places differ anywhere keep their own.
struct GroupCase {
  const char* name;
  std::vector<std::string> enzymes;
  std::vector<MapCut> cuts;
  std::size_t most;
  std::vector<std::string> labels;      // in order of place
  std::vector<std::string> titles;      // the same labels' hover texts
  std::vector<std::string> unlabelled;  // marks alone
};
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name;
}
class Grouping : public ::testing::TestWithParam<GroupCase> {};

TEST_P(Grouping, SharesALabelWhereTheCutsAreTheSame) {
  const GroupCase& c = GetParam();
  MapDrawing drawing{"p", 5000, true, {}, c.enzymes, c.cuts};
  const CutLabels chosen = ChooseCutLabels(drawing, c.most);
  std::vector<std::string> labels, titles;
  for (const CutLabel& label : chosen.labels) {
    labels.push_back(CutLabelText(drawing, chosen, label));
    titles.push_back(CutLabelTitle(drawing, chosen, label));
  }
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(titles, c.titles);
  EXPECT_EQ(chosen.unlabelled, c.unlabelled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Grouping,
    ::testing::Values(
        GroupCase{
            "OneEnzyme", {"EcoRI"}, {{0, 200}}, 160, {"EcoRI (200)"}, {"EcoRI cuts after 200"}, {}},
        GroupCase{"TwoIsoschizomers",
                  {"NcoI", "StyI"},
                  {{0, 4919}, {1, 4919}},
                  160,
                  {"NcoI, StyI (4,919)"},
                  {"NcoI, StyI cut after 4,919"},
                  {}},
        GroupCase{"SevenNamesOneLabel",
                  {"NcoI", "StyI", "ErhI", "EcoT14I", "Eco130I", "Bsp19I", "BssT1I"},
                  {{0, 4919}, {1, 4919}, {2, 4919}, {3, 4919}, {4, 4919}, {5, 4919}, {6, 4919}},
                  160,
                  {"NcoI, StyI +5 (4,919)"},
                  {"NcoI, StyI, ErhI, EcoT14I, Eco130I, Bsp19I, BssT1I cut after 4,919"},
                  {}},
        // Two places each, both the same: a shared label at each.
        GroupCase{"TwoPlacesEach",
                  {"HpaII", "MspI"},
                  {{0, 10}, {0, 900}, {1, 10}, {1, 900}},
                  160,
                  {"HpaII, MspI (10)", "HpaII, MspI (900)"},
                  {"HpaII, MspI cut after 10", "HpaII, MspI cut after 900"},
                  {}},
        // One place shared, another not: not the same places, a label each.
        GroupCase{"OnePlaceInCommon",
                  {"AvaI", "XhoI"},
                  {{0, 10}, {0, 900}, {1, 10}},
                  160,
                  {"XhoI (10)", "AvaI (10)", "AvaI (900)"},
                  {"XhoI cuts after 10", "AvaI cuts after 10", "AvaI cuts after 900"},
                  {}},
        // Neoschizomers cut one site at different places: apart.
        GroupCase{"Neoschizomers",
                  {"KpnI", "Acc65I"},
                  {{0, 105}, {1, 101}},
                  160,
                  {"Acc65I (101)", "KpnI (105)"},
                  {"Acc65I cuts after 101", "KpnI cuts after 105"},
                  {}},
        // Past the most, the group cutting most goes unlabelled, every name of it told.
        GroupCase{"PastTheMost",
                  {"HpaII", "EcoRI", "MspI"},
                  {{0, 10}, {0, 900}, {1, 500}, {2, 10}, {2, 900}},
                  2,
                  {"EcoRI (500)"},
                  {"EcoRI cuts after 500"},
                  {"HpaII", "MspI"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of a picture, and how to tell whether it runs across a box or another line.
struct Segment {
  double x1, y1, x2, y2;
};
std::vector<Segment> PolylineSegments(const XMLElement* polyline) {
  std::vector<std::pair<double, double>> points;
  std::istringstream in(polyline->Attribute("points"));
  for (double x, y; in >> x && in.get() == ',' && in >> y;) points.emplace_back(x, y);
  std::vector<Segment> segments;
  for (std::size_t k = 1; k < points.size(); ++k) {
    segments.push_back(
        {points[k - 1].first, points[k - 1].second, points[k].first, points[k].second});
  }
  return segments;
}
// Liang and Barsky's clipping: whether any part of the segment lies within the box.
bool Crosses(const Segment& s, const Box& box) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  double from = 0, to = 1;
  for (const auto& [p, q] : {std::pair{-dx, s.x1 - box.left}, std::pair{dx, box.right - s.x1},
                             std::pair{-dy, s.y1 - box.top}, std::pair{dy, box.bottom - s.y1}}) {
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) from = std::max(from, t);
    if (p > 0) to = std::min(to, t);
  }
  return from < to;
}
bool Crosses(const Segment& a, const Segment& b) {
  const auto side = [](const Segment& s, double x, double y) {
    return (s.x2 - s.x1) * (y - s.y1) - (s.y2 - s.y1) * (x - s.x1);
  };
  return side(a, b.x1, b.y1) * side(a, b.x2, b.y2) < 0 &&
         side(b, a.x1, a.y1) * side(b, a.x2, a.y2) < 0;
}
// A tick's number, 10 units of a sans-serif font: no wider than monospace.
Box TickBox(const XMLElement* text) {
  const double x = text->DoubleAttribute("x"), y = text->DoubleAttribute("y");
  const double width = MonospaceWidth(TextOf(text), 10);
  const std::string anchor = text->Attribute("text-anchor");
  const double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
  return {left, left + width, y - 8, y + 2};
}

// A dense map: the invented isoschizomers' file, which cuts the example plasmid once at 46
// places with 147 of its enzymes (20 places crowded as a cloning site is), and a genome-sized
// record, circular and linear, with many features: no two labels meet, and no leader runs across
// a label, a feature's name, a tick or its number.
struct DenseCase {
  const char* name;
  const char* record;  // "plasmid", "genome", or "turned": the plasmid from base 1,851 on
  std::vector<std::string> options;
  std::size_t labels;  // at least
};
void PrintTo(const DenseCase& c, std::ostream* os) {
  *os << c.name;
}
class DenseMap : public MapPicture, public ::testing::WithParamInterface<DenseCase> {
 protected:
  // 300,000 random bases, a gene and its CDS every 3,000.
  static std::string Genome() {
    std::mt19937 random(54);
    std::string text = "LOCUS       genome 300000 bp DNA circular\nFEATURES             Location\n";
    for (std::size_t at = 1; at + 2000 < 300000; at += 3000) {
      const std::string span = std::to_string(at) + ".." + std::to_string(at + 1500);
      text += "     gene            " + span + "\n                     /gene=\"gen" +
              std::to_string(at) + "\"\n     CDS             " + span +
              "\n                     /product=\"protein\"\n";
    }
    text += "ORIGIN\n";
    for (std::size_t at = 0; at < 300000; at += 60) {
      text += std::to_string(at + 1) + " ";
      for (int k = 0; k < 60; ++k) text += "acgt"[random() % 4];
      text += "\n";
    }
    return text + "//\n";
  }
};

TEST_P(DenseMap, NoLeaderCrossesALabelANameOrTheScale) {
  const DenseCase& c = GetParam();
  files_.SetFile("iso.withrefm",
                 testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/isoschizomers.withrefm"));
  const std::string plasmid = testing::ReadFile(ENZSPLIT_EXAMPLES "/pexample.gb");
  files_.SetFile("p.gb", c.record == std::string("genome") ? Genome() : plasmid);
  if (c.record == std::string("turned")) {
    // Its crowded cloning site just past the top: the labels run far down their column.
    std::string bases;
    for (std::size_t at = plasmid.find("ORIGIN"); at < plasmid.size(); ++at) {
      if (std::isalpha(static_cast<unsigned char>(plasmid[at]))) bases += plasmid[at];
    }
    bases = bases.substr(6);  // past ORIGIN's letters
    files_.SetFile("p.gb", ">turned\n" + bases.substr(1850) + bases.substr(0, 1850) + "\n");
  }
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"iso.withrefm", "p.gb"});
  Draw(arguments);
  ExpectNoLabelOnAnother();
  std::vector<std::pair<std::string, Box>> boxes;
  for (const XMLElement* label : Labels()) boxes.emplace_back(TextOf(label), LabelBox(label));
  EXPECT_GE(boxes.size(), c.labels);
  for (const XMLElement* name : Elements(svg_, "text", "feature-names")) {
    boxes.emplace_back(TextOf(name), FeatureNameBox(name));
  }
  for (const XMLElement* tick : Elements(svg_, "text", "ticks")) {
    boxes.emplace_back(TextOf(tick), TickBox(tick));
  }
  std::vector<Segment> ticks;
  for (const XMLElement* tick : Elements(svg_, "line", "scale")) {
    ticks.push_back({tick->DoubleAttribute("x1"), tick->DoubleAttribute("y1"),
                     tick->DoubleAttribute("x2"), tick->DoubleAttribute("y2")});
  }
  ASSERT_FALSE(ticks.empty());
  // Round a circle, a leader stays outside the marks across the backbone (7 units past it), and
  // so outside the scale and the features.
  const XMLElement* backbone =
      svg_.RootElement()->FirstChildElement("g")->FirstChildElement("circle");
  const auto nearest = [&](const Segment& s) {
    const double cx = backbone->DoubleAttribute("cx"), cy = backbone->DoubleAttribute("cy");
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double t =
        std::clamp(((cx - s.x1) * dx + (cy - s.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(s.x1 + t * dx - cx, s.y1 + t * dy - cy);
  };
  for (const XMLElement* leader : Elements(svg_, "polyline", "labels")) {
    for (const Segment& segment : PolylineSegments(leader)) {
      if (backbone) {
        ASSERT_GT(nearest(segment), backbone->DoubleAttribute("r") + 7)
            << leader->Attribute("points");
      }
      for (const auto& [text, box] : boxes) {
        ASSERT_FALSE(Crosses(segment, box)) << leader->Attribute("points") << " over " << text;
      }
      for (const Segment& tick : ticks) {
        ASSERT_FALSE(Crosses(segment, tick)) << leader->Attribute("points") << " over a tick";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DenseMap,
    ::testing::Values(DenseCase{"Plasmid", "plasmid", {"--commercial", "--cuts", "1"}, 46},
                      DenseCase{"PlasmidEveryEnzyme", "plasmid", {}, 55},
                      DenseCase{"CloningSite", "plasmid", {"--within", "1900-2300"}, 20},
                      DenseCase{"CloningSiteAtTheTop", "turned", {"--circular", "--cuts", "1"}, 46},
                      DenseCase{"Genome", "genome", {}, 100},
                      DenseCase{"LinearGenome", "genome", {"--linear"}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Every label of the dense plasmid names on hover all the enzymes that cut there.
TEST_F(MapPicture, AGroupsLabelNamesEveryEnzymeOnHover) {
  files_.SetFile("iso.withrefm",
                 testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/isoschizomers.withrefm"));
  files_.SetFile("p.gb", testing::ReadFile(ENZSPLIT_EXAMPLES "/pexample.gb"));
  Draw({"--commercial", "--cuts", "1", "iso.withrefm", "p.gb"});
  std::size_t names = 0;
  for (const XMLElement* group : Elements(svg_, "g", "labels")) {
    const std::string title = TitleOf(group);
    if (title.empty()) continue;  // the labels' own group
    const std::string list = title.substr(0, title.find(" cut"));
    for (std::size_t at = 0; at != std::string::npos; at = list.find(", ", at + 1)) ++names;
  }
  EXPECT_EQ(Labels().size(), 46u);
  EXPECT_EQ(names, 147u);  // the file's commercial enzymes cutting once
}

// A GenBank record's features: bla on the other strand and a feature across the origin, drawn
// as one arc from 2,900 round to 120 with its arrowhead at its end; a gene repeating its CDS is
// not drawn twice.
TEST_F(MapPicture, FeaturesAreArcsInTheirDirectionAcrossTheOriginToo) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string bases(3000, 'a');
  bases.replace(999, 6, "gaattc");
  std::string origin = "ORIGIN\n";
  for (std::size_t at = 0; at < bases.size(); at += 60) {
    origin += std::to_string(at + 1) + " " + bases.substr(at, 60) + "\n";
  }
  files_.SetFile("p.gb",
                 "LOCUS       pF 3000 bp DNA circular SYN\n"
                 "FEATURES             Location/Qualifiers\n"
                 "     gene            complement(950..1810)\n"
                 "                     /gene=\"bla\"\n"
                 "     CDS             complement(950..1810)\n"
                 "                     /gene=\"bla\"\n"
                 "     misc_feature    join(2900..3000,1..120)\n"
                 "                     /label=\"cer\"\n" +
                     origin + "//\n");
  Draw({"lab.enz", "p.gb"});
  const std::vector<const XMLElement*> features = Elements(svg_, "g", "feature");
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(TitleOf(features[0]), "bla (CDS): 950..1,810, other strand");
  EXPECT_EQ(TitleOf(features[1]), "cer (misc_feature): 2,900..3,000, 1..120, this strand");
  // cer: one arc, its ends where 2,900 and (less the arrowhead) 120 stand.
  const std::vector<const XMLElement*> arcs = {features[1]->FirstChildElement("path")};
  ASSERT_EQ(features[1]->FirstChildElement("path")->NextSiblingElement("path"), nullptr);
  double x0, y0, r, rx, rotation, large, sweep, x1, y1;
  ASSERT_EQ(std::sscanf(arcs[0]->Attribute("d"), "M%lf,%lf A%lf,%lf %lf %lf %lf %lf,%lf", &x0, &y0,
                        &r, &rx, &rotation, &large, &sweep, &x1, &y1),
            9);
  const auto part = [&](double x, double y) { return PartRound(svg_, x, y); };
  EXPECT_NEAR(part(x0, y0), 2899.0 / 3000, 0.001);
  EXPECT_GT(part(x1, y1), 0.0);
  EXPECT_LT(part(x1, y1), 120.0 / 3000);
  EXPECT_EQ(sweep, 1);  // clockwise: the way the feature runs
  EXPECT_NE(features[1]->FirstChildElement("polygon"), nullptr);
  std::vector<std::string> names;
  for (const XMLElement* text : Elements(svg_, "text", "feature-names")) {
    names.push_back(TextOf(text));
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "bla"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "cer"), 1);
  // On a line cer is drawn at both ends; its name stands under the longer piece (1..120), not
  // in the middle of the line.
  Draw({"--linear", "lab.enz", "p.gb"});
  for (const XMLElement* text : Elements(svg_, "text", "feature-names")) {
    const double expected = TextOf(text) == "cer" ? 60 / 3000.0 : (949 + 1810) / 2.0 / 3000;
    EXPECT_NEAR(text->DoubleAttribute("x"), 50 + 900 * expected, 0.1) << TextOf(text);
  }
}

// Thirty features over one another, as a genome's genes and their parts are: the names drawn lie
// on no other name, a blank apart at least, and every feature is still there to hover over.
TEST_F(MapPicture, FeatureNamesLieOnNoOtherName) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string table;
  for (int k = 0; k < 30; ++k) {
    table += "     CDS             " + std::to_string(100 + 20 * k) + ".." +
             std::to_string(700 + 20 * k) + "\n                     /product=\"protein number " +
             std::to_string(k) + "\"\n";
  }
  files_.SetFile("g.gb", "LOCUS       g 2000 bp DNA circular\nFEATURES             Location\n" +
                             table + "ORIGIN\n        1 " + std::string(2000, 'a') + "\n//\n");
  Draw({"lab.enz", "g.gb"});
  EXPECT_EQ(Elements(svg_, "g", "feature").size(), 30u);
  // Off every arc, few of them find room on the map: the others are in the key under it.
  EXPECT_EQ(ExpectFeatureNamesApart() + Elements(svg_, "rect", "feature-key").size(), 30u);
  EXPECT_GE(ExpectFeatureNamesApart(), 2u);
}

// A gene and the CDS that has its ends on its strand are drawn once, as the CDS, named by the
// gene where the CDS has only its product; otherwise both are drawn.
struct GeneCase {
  const char* name;
  const char* gene;  // its location
  const char* cds;   // its location and a qualifier
  std::vector<std::string> drawn;
};
void PrintTo(const GeneCase& c, std::ostream* os) {
  *os << c.name;
}
class GeneAndCds : public MapPicture, public ::testing::WithParamInterface<GeneCase> {};

TEST_P(GeneAndCds, AreDrawnOnce) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("p.gb", std::string("LOCUS       p 3000 bp DNA circular\n"
                                     "FEATURES             Location/Qualifiers\n"
                                     "     gene            ") +
                             GetParam().gene + "\n                     /gene=\"pla\"\n" +
                             "     CDS             " + GetParam().cds + "\n" +
                             "ORIGIN\n        1 " + std::string(3000, 'a') + "\n//\n");
  Draw({"lab.enz", "p.gb"});
  std::vector<std::string> drawn;
  for (const XMLElement* feature : Elements(svg_, "g", "feature"))
    drawn.push_back(TitleOf(feature));
  EXPECT_EQ(drawn, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneAndCds,
    ::testing::Values(
        GeneCase{"SameSpan",
                 "complement(950..1810)",
                 "complement(950..1810)\n                     /product=\"beta-lactamase\"",
                 {"pla (CDS): 950..1,810, other strand"}},
        GeneCase{"JoinedOverAnIntron",
                 "100..900",
                 "join(100..300,400..900)\n                     /product=\"beta-lactamase\"",
                 {"pla (CDS): 100..300, 400..900, this strand"}},
        GeneCase{"TheCdsOwnLabel",
                 "100..900",
                 "100..900\n                     /label=\"AmpR\"",
                 {"AmpR (CDS): 100..900, this strand"}},
        GeneCase{
            "OtherStrand",
            "100..900",
            "complement(100..900)\n                     /product=\"beta-lactamase\"",
            {"pla (gene): 100..900, this strand", "beta-lactamase (CDS): 100..900, other strand"}},
        GeneCase{
            "OtherEnds",
            "100..900",
            "100..897\n                     /product=\"beta-lactamase\"",
            {"pla (gene): 100..900, this strand", "beta-lactamase (CDS): 100..897, this strand"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An arc of a circular map's feature, read back from its path: its radius and where round it
// runs from and to, clockwise.
struct Arc {
  double radius, from, to;
};
Arc ArcOf(const tinyxml2::XMLDocument& svg, const XMLElement* path) {
  double x0, y0, r, rx, rotation, large, sweep, x1, y1;
  EXPECT_EQ(std::sscanf(path->Attribute("d"), "M%lf,%lf A%lf,%lf %lf %lf %lf %lf,%lf", &x0, &y0, &r,
                        &rx, &rotation, &large, &sweep, &x1, &y1),
            9);
  return {r, PartRound(svg, x0, y0), PartRound(svg, x1, y1)};
}
// A point of a box every unit or so across and down.
std::vector<std::pair<double, double>> PointsOf(const Box& box) {
  std::vector<std::pair<double, double>> points;
  for (double x = box.left; x <= box.right; x += 1) {
    for (double y = box.top; y <= box.bottom; y += 1) points.emplace_back(x, y);
  }
  return points;
}

// A plasmid's crowded small features, as pBAD30's are: the operators, the promoter, the MCS,
// names written with `\` for blanks, a gene and its CDS, two CDSs over one another. Each is
// named once, on the map or in the key under it; no name lies on an arc (nor on its own), and a
// name standing away from its arc has a leader to it.
TEST_F(MapPicture, EveryFeatureNamedOffTheArcsOnTheMapOrInItsKey) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string table;
  for (const auto& [key, location, qualifier] : std::vector<std::array<std::string, 3>>{
           {"gene", "complement(100..978)", "/gene=\"araC\""},
           {"CDS", "complement(100..978)", "/product=\"arabinose regulator\""},
           {"protein_bind", "1000..1016", "/label=O2"},
           {"protein_bind", "1050..1070", "/label=\"operator\\O1\""},
           {"protein_bind", "1080..1115", "/label=\"operator\\I2\\and\\I1\""},
           {"promoter", "1120..1150", "/label=\"araBAD promoter\""},
           {"misc_feature", "1160..1220", "/label=MCS"},
           {"terminator", "1300..1400", "/label=\"rrnB T1 terminator\""},
           {"promoter", "1500..1530", "/label=\"P(BLA)\""},
           {"CDS", "1531..2391", "/gene=\"bla\""},
           {"rep_origin", "complement(2500..3088)", "/label=M13\\ORI"},
           {"CDS", "3500..3900", "/label=\"Kan-R\""},
           {"CDS", "3520..3880", "/label=kanMX"}}) {
    table += "     " + key + std::string(16 - key.size(), ' ') + location +
             "\n                     " + qualifier + "\n";
  }
  files_.SetFile("p.gb", "LOCUS       pBAD 4000 bp DNA circular\nFEATURES             Location\n" +
                             table + "ORIGIN\n        1 " + std::string(4000, 'a') + "\n//\n");
  Draw({"lab.enz", "p.gb"});
  std::map<std::string, std::vector<Arc>> arcs;  // by the feature's hover text
  for (const XMLElement* feature : Elements(svg_, "g", "feature")) {
    for (const XMLElement* path = feature->FirstChildElement("path"); path;
         path = path->NextSiblingElement("path")) {
      arcs[TitleOf(feature)].push_back(ArcOf(svg_, path));
    }
  }
  ASSERT_EQ(arcs.size(), 12u);
  EXPECT_EQ(arcs.count("araC (CDS): 100..978, other strand"), 1u);
  std::map<std::string, int> named;
  for (const std::string group : {"feature-names", "feature-key"}) {
    for (const XMLElement* name : Elements(svg_, "g", group)) {
      if (!TitleOf(name).empty()) ++named[TitleOf(name)];
    }
  }
  for (const auto& [title, drawn] : arcs) EXPECT_EQ(named[title], 1) << title;
  EXPECT_EQ(Out().find('\\'), std::string::npos);
  EXPECT_NE(Out().find(">operator I2 and I1<"), std::string::npos);
  std::vector<std::pair<const XMLElement*, std::string>> circles;
  Collect(svg_.RootElement(), "circle", "", circles);
  const double cx = circles.at(0).first->DoubleAttribute("cx");
  const double cy = circles.at(0).first->DoubleAttribute("cy");
  const auto onArc = [&](double x, double y, const Arc& arc) {
    const double part = PartRound(svg_, x, y);
    return std::abs(std::hypot(x - cx, y - cy) - arc.radius) <= 4.5 &&
           std::fmod(part - arc.from + 1.0, 1.0) <= std::fmod(arc.to - arc.from + 1.0, 1.0);
  };
  // How far (x, y) is from the middle line of an arc.
  const auto fromArc = [&](double x, double y, const Arc& arc) {
    double nearest = 1e9;
    const double length = std::fmod(arc.to - arc.from + 1.0, 1.0);
    for (double along = 0; along <= length; along += 1.0 / 1440) {
      const double angle = 2 * std::numbers::pi * (arc.from + along);
      nearest = std::min(nearest, std::hypot(x - cx - arc.radius * std::sin(angle),
                                             y - cy + arc.radius * std::cos(angle)));
    }
    return nearest;
  };
  std::size_t led = 0;
  for (const XMLElement* name : Elements(svg_, "g", "feature-names")) {
    const XMLElement* text = name->FirstChildElement("text");
    if (!text) continue;
    const Box box = FeatureNameBox(text);
    const Box letters{box.left, box.right - MonospaceWidth(" ", 10), box.top, box.bottom};
    double away = 1e9;
    for (const auto& [title, pieces] : arcs) {
      for (const Arc& arc : pieces) {
        for (const auto& [x, y] : PointsOf(letters)) {
          ASSERT_FALSE(onArc(x, y, arc)) << TextOf(text) << " on " << title;
          if (title == TitleOf(name)) away = std::min(away, fromArc(x, y, arc));
        }
      }
    }
    const XMLElement* leader = name->FirstChildElement("line");
    if (away <= 20) continue;
    ASSERT_NE(leader, nullptr) << TextOf(text) << " stands " << away << " from its arc";
    ++led;
    const double x1 = leader->DoubleAttribute("x1"), y1 = leader->DoubleAttribute("y1");
    const double x2 = leader->DoubleAttribute("x2"), y2 = leader->DoubleAttribute("y2");
    double start = 1e9;
    for (const Arc& arc : arcs.at(TitleOf(name))) start = std::min(start, fromArc(x1, y1, arc));
    EXPECT_LE(start, 6) << TextOf(text);
    EXPECT_TRUE(x2 >= letters.left - 0.1 && x2 <= letters.right + 0.1 && y2 >= letters.top - 0.1 &&
                y2 <= letters.bottom + 0.1)
        << TextOf(text);
  }
  EXPECT_GE(led, 1u);  // the small features' names stand away from them
}

// A plasmid's unnamed features (named by their key), where two names fall on one row at the left
// and right of the middle: a blank apart at least (they met, "misc_featuremisc_feature", in a
// Yersinia plasmid's map).
TEST_F(MapPicture, NamesOnOneRowAreABlankApart) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string table = "     repeat_region   1..1954\n";
  for (const char* location : {"87..959", "<111..209", "438..812", "1109..1885", "1367..>1669",
                               "1433..1456", "order(1436..1459,1619..1621)", "1607..1624"}) {
    table += "     misc_feature    " + std::string(location) + "\n";
  }
  for (const char* location : {"87..1109", "1106..1888"}) {
    table += "     CDS             " + std::string(location) + "\n";
  }
  files_.SetFile("p.gb", "LOCUS       p 9609 bp DNA circular\nFEATURES             Location\n" +
                             table + "ORIGIN\n        1 " + std::string(9609, 'a') + "\n//\n");
  Draw({"lab.enz", "p.gb"});
  EXPECT_GE(ExpectFeatureNamesApart(), 3u);
}

// Feature names whose invisible characters are drawn visible ("^A", "\x80") take the room of
// what is drawn: two names side by side, on a circle at either side of the top, on a line under
// two bars a little apart, which their bytes alone would leave room for.
struct EscapedName {
  const char* name;
  const char* unit;      // the name is this, repeated
  int onCircle, onLine;  // how many times: fewer bytes than drawn characters, on either side
};
void PrintTo(const EscapedName& c, std::ostream* os) {
  *os << c.name;
}
class EscapedNames : public MapPicture, public ::testing::WithParamInterface<EscapedName> {
 protected:
  void DrawTwo(bool circular, int repeats) {
    std::string label;
    for (int k = 0; k < repeats; ++k) label += GetParam().unit;
    const std::string right = circular ? label : "bbbbbbbbbb";
    files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
    files_.SetFile("p.gb",
                   "LOCUS       p 1000 bp DNA " + std::string(circular ? "circular" : "linear") +
                       "\nFEATURES             Location/Qualifiers\n" + "     misc_feature    " +
                       (circular ? "20..40" : "100..150") + "\n                     /label=\"" +
                       label + "\"\n" + "     misc_feature    " +
                       (circular ? "960..980" : "170..220") + "\n                     /label=\"" +
                       right + "\"\n" + "ORIGIN\n        1 " + std::string(1000, 'a') + "\n//\n");
    Draw({"lab.enz", "p.gb"});
  }
};

TEST_P(EscapedNames, TakeTheRoomTheyAreDrawnIn) {
  DrawTwo(true, GetParam().onCircle);
  EXPECT_EQ(ExpectFeatureNamesApart(), 2u) << Out();
  DrawTwo(false, GetParam().onLine);
  EXPECT_EQ(ExpectFeatureNamesApart(), 2u) << Out();
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapedNames,
                         ::testing::Values(EscapedName{"Controls", "\x01", 3, 5},
                                           EscapedName{"Delete", "\x7f", 3, 5},
                                           EscapedName{"LoneByte", "\x80", 1, 3},
                                           EscapedName{"ZeroWidthSpace", "\xE2\x80\x8B", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// One picture draws at most kMostFeatures features in all: a record past what is left of them has
// the first drawn and the rest counted, told on standard error and under its map. An output that
// draws no feature does not read them (nothing is told).
struct FeaturesPast {
  const char* name;
  std::vector<std::string> options;
  bool drawn;
};
void PrintTo(const FeaturesPast& c, std::ostream* os) {
  *os << c.name;
}
class ManyFeatures : public MapPicture, public ::testing::WithParamInterface<FeaturesPast> {};

TEST_P(ManyFeatures, PastTheMostAPictureDrawsAreCountedAndTold) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  const auto record = [](const std::string& name, std::size_t features) {
    std::string text =
        "LOCUS       " + name + " 12 bp DNA circular\nFEATURES             Location\n";
    for (std::size_t k = 0; k < features; ++k) text += "     misc_feature    1..2\n";
    return text + "ORIGIN\n        1 aagaattcaa aa\n//\n";
  };
  files_.SetFile("two.gb", record("first", kMostFeatures - 1) + record("second", 3));
  std::vector<std::string> arguments = GetParam().options;
  arguments.insert(arguments.end(), {"lab.enz", "two.gb"});
  ASSERT_EQ(Run(arguments), 0) << Err();
  if (!GetParam().drawn) {
    EXPECT_EQ(Err(), "");
    return;
  }
  EXPECT_EQ(Err(),
            "enzcat: two.gb: second: 3 features, 1 of them drawn: one picture draws at most "
            "100,000\n");
  const std::string out = Out();
  std::size_t drawn = 0;
  for (std::size_t at = out.find("<g class=\"feature\">"); at != std::string::npos;
       at = out.find("<g class=\"feature\">", at + 1)) {
    ++drawn;
  }
  EXPECT_EQ(drawn, kMostFeatures);
  EXPECT_NE(out.find(">Features drawn: 1 of 3 (one picture draws at most 100,000)</text>"),
            std::string::npos);
  EXPECT_EQ(out.find("Features drawn: 99,999"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManyFeatures,
    ::testing::Values(FeaturesPast{"Map", {"--format", "svg"}, true},
                      FeaturesPast{"Gel", {"--format", "svg", "--digest", "EcoRI"}, false},
                      FeaturesPast{"Tsv", {"--format", "tsv"}, false},
                      FeaturesPast{"Text", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two digests as lanes beside the ladder; a lane's two fragments of one length are one darker
// band; the bands in each lane run in size order, each length where the logarithm puts it.
TEST_F(MapPicture, GelLanesWithCoMigratingFragmentsAsOneBand) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC"));
  // EcoRI cuts after 500, 1,500 and 2,500 bases of a 3,000-base circle: three of 1,000 (one
  // across the origin), one band; with BamHI (after 1,000): 500, 500, 1,000 and 1,000.
  std::string bases(3000, 'A');
  for (const std::size_t at : {500, 1500, 2500}) bases.replace(at - 1, 6, "GAATTC");
  bases.replace(999, 6, "GGATCC");
  files_.SetFile("p.fa", ">p\n" + bases + "\n");
  Draw({"--circular", "--digest", "EcoRI", "--digest", "EcoRI,BamHI", "lab.enz", "p.fa"});
  std::vector<std::vector<const XMLElement*>> lanes;
  for (const XMLElement* lane : Elements(svg_, "g", "lane")) {
    lanes.emplace_back();
    for (const XMLElement* band = lane->FirstChildElement("rect"); band;
         band = band->NextSiblingElement("rect")) {
      if (band->Attribute("class", "band")) lanes.back().push_back(band);
    }
  }
  ASSERT_EQ(lanes.size(), 3u);
  // The ladder: each size named, falling in order.
  ASSERT_EQ(lanes[0].size(), kLadder.size());
  for (std::size_t k = 0; k < kLadder.size(); ++k) {
    EXPECT_EQ(TitleOf(lanes[0][k]), "1 kb ladder: " + WithCommas(kLadder[k]) + " bp");
    if (k > 0) {
      EXPECT_GT(lanes[0][k]->DoubleAttribute("y"), lanes[0][k - 1]->DoubleAttribute("y"));
    }
  }
  ASSERT_EQ(lanes[1].size(), 1u);
  EXPECT_EQ(TitleOf(lanes[1][0]), "EcoRI: 3 fragments, 1,000 bp");
  ASSERT_EQ(lanes[2].size(), 2u);
  EXPECT_EQ(TitleOf(lanes[2][0]), "EcoRI+BamHI: 2 fragments, 1,000 bp");
  EXPECT_EQ(TitleOf(lanes[2][1]), "EcoRI+BamHI: 2 fragments, 500 bp");
  // 1,000 runs level with the ladder's 1,000; 500 with its 500; one fragment is fainter.
  const auto ladderY = [&](std::size_t size) {
    const auto at = std::find(kLadder.begin(), kLadder.end(), size) - kLadder.begin();
    return lanes[0][static_cast<std::size_t>(at)]->DoubleAttribute("y");
  };
  EXPECT_NEAR(lanes[1][0]->DoubleAttribute("y"), ladderY(1000), 0.06);
  EXPECT_NEAR(lanes[2][1]->DoubleAttribute("y"), ladderY(500), 0.06);
  EXPECT_GT(lanes[1][0]->DoubleAttribute("fill-opacity"),
            lanes[0][0]->DoubleAttribute("fill-opacity"));
}

TEST(GelDistance, FallsWithTheLogarithmOfTheLength) {
  EXPECT_DOUBLE_EQ(GelDistance(10000), 0.0);
  EXPECT_DOUBLE_EQ(GelDistance(250), 1.0);
  EXPECT_NEAR(GelDistance(1581), 0.5, 0.0005);  // the two ends' geometric mean
  EXPECT_LT(GelDistance(20000), 0.0);
}

// Bands a lane's fragments make: those that run together one band, and those past either end
// of the gel's range one band at that end, whatever their lengths.
struct BandCase {
  const char* name;
  std::vector<std::size_t> lengths;
  std::vector<std::vector<std::size_t>> bands;
  std::vector<bool> beyond;
};
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}
class GelBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(GelBands, PastTheRangeAreOneBandAtItsEnd) {
  const BandCase& c = GetParam();
  std::vector<std::vector<std::size_t>> bands;
  std::vector<bool> beyond;
  for (const GelBand& band : BandsOf(c.lengths, 4.0 / 360)) {
    bands.push_back(band.lengths);
    beyond.push_back(band.beyond);
  }
  EXPECT_EQ(bands, c.bands);
  EXPECT_EQ(beyond, c.beyond);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GelBands,
    ::testing::Values(
        BandCase{
            "WithinTheRange", {500, 3000, 1000}, {{3000}, {1000}, {500}}, {false, false, false}},
        BandCase{"RunTogether", {1000, 999, 1001}, {{1001, 1000, 999}}, {false}},
        // HpaII's small fragments: one band at the foot, not one of them drawn over the others.
        BandCase{"SmallOnesRunOff",
                 {9, 1000, 134, 51, 16, 88},
                 {{1000}, {134, 88, 51, 16, 9}},
                 {false, true}},
        BandCase{"TheShortestResolved",
                 {ShortestResolved(), ShortestResolved() - 1},
                 {{ShortestResolved()}, {ShortestResolved() - 1}},
                 {false, true}},
        BandCase{
            "LongOnesAtTheTop", {15000, 1000, 40000}, {{40000, 15000}, {1000}}, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A lane of 16 small fragments and a large one: the small ones one dashed band at the foot,
// named by their span and count, every length on hover; never one band labelled with one size.
TEST(GelPicture, SmallFragmentsRunOffAsOneBandNamedByTheirSpan) {
  GelLane lane{"HpaII", {2000}};
  for (const std::size_t length :
       {9, 12, 16, 20, 23, 26, 34, 38, 42, 51, 55, 67, 76, 88, 110, 134}) {
    lane.lengths.push_back(length);
  }
  GelDrawing drawing{"p", 3000, true, {lane}};
  tinyxml2::XMLDocument svg;
  ASSERT_EQ(svg.Parse(("<svg>" + DrawGel(drawing).body + "</svg>").c_str()), tinyxml2::XML_SUCCESS);
  std::vector<std::string> titles, sizes;
  for (const XMLElement* band : Elements(svg, "rect", "band")) titles.push_back(TitleOf(band));
  const XMLElement* lanes = svg.RootElement()->FirstChildElement("g")->NextSiblingElement("g");
  ASSERT_NE(lanes, nullptr);
  for (const XMLElement* text = lanes->FirstChildElement("text"); text;
       text = text->NextSiblingElement("text")) {
    sizes.push_back(TextOf(text));
  }
  EXPECT_EQ(
      std::count(titles.begin(), titles.end(),
                 "HpaII: 16 fragments shorter than the gel resolves, run off its foot: 134 bp, "
                 "110 bp, 88 bp, 76 bp, 67 bp, 55 bp, 51 bp, 42 bp, 38 bp, 34 bp, 26 bp, 23 bp, "
                 "20 bp, 16 bp, 12 bp, 9 bp"),
      1);
  EXPECT_EQ(sizes, (std::vector<std::string>{"HpaII", "2,000", "9-134 (16)"}));
}

struct SpreadCase {
  const char* name;
  std::vector<double> wanted;
  double top, bottom;
  std::vector<double> placed;
};
class Spread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(Spread, MovesLabelsApartAsLittleAsItCan) {
  const SpreadCase& c = GetParam();
  EXPECT_EQ(SpreadApart(c.wanted, 10, c.top, c.bottom), c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spread,
    ::testing::Values(SpreadCase{"AlreadyApart", {0, 20, 40}, 0, 100, {0, 20, 40}},
                      SpreadCase{"CrowdedPushedDown", {50, 52, 54}, 0, 100, {50, 60, 70}},
                      // At the bottom they go up instead, keeping their order.
                      SpreadCase{"CrowdedAtTheBottom", {95, 96, 97}, 0, 100, {80, 90, 100}},
                      SpreadCase{"AboveTheTop", {-5, 0}, 0, 100, {0, 10}},
                      // More than the room holds: from the top down, past the bottom.
                      SpreadCase{"MoreThanTheRoom", {0, 0, 0}, 0, 15, {0, 10, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StackCase {
  const char* name;
  bool circular;
  std::vector<LabelExtent> extents;
  std::vector<std::size_t> rows;
};
void PrintTo(const StackCase& c, std::ostream* os) {
  *os << c.name;
}
class Stack : public ::testing::TestWithParam<StackCase> {};

TEST_P(Stack, PutsEachInTheFirstRowItMeetsNothingIn) {
  const StackCase& c = GetParam();
  EXPECT_EQ(StackInRows(c.extents, 0.01, c.circular), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stack,
    ::testing::Values(
        StackCase{"Apart", false, {{0, 0.1}, {0.2, 0.3}}, {0, 0}},
        StackCase{"CloserThanTheSpace", false, {{0, 0.1}, {0.105, 0.3}}, {0, 1}},
        StackCase{"TheFirstRowAgain", false, {{0, 0.1}, {0.05, 0.2}, {0.15, 0.3}}, {0, 1, 0}},
        // Taken in order of their left ends, not as given.
        StackCase{"InOrderOfLeft", false, {{0.5, 0.6}, {0, 0.55}}, {1, 0}},
        // On a line an end past 1 is only far to the right; round a circle it runs on round.
        StackCase{"PastTheEndOfALine", false, {{0.9, 1.05}, {0, 0.02}}, {0, 0}},
        StackCase{"RoundTheOrigin", true, {{0.9, 1.05}, {0, 0.02}}, {0, 1}},
        StackCase{"StartBeforeTheOrigin", true, {{-0.05, 0.1}, {0.05, 0.2}, {0.3, 0.4}}, {0, 1, 0}},
        // An end within the space of the origin reaches round it.
        StackCase{"NearTheOrigin", true, {{0.5, 0.995}, {0, 0.1}}, {0, 1}},
        StackCase{"NearTheEndOfALine", false, {{0.5, 0.995}, {0, 0.1}}, {0, 0}},
        // Those round the origin all meet there, a row each; the others go round them, each in
        // the first row free between them.
        StackCase{"TwoRoundTheOrigin", true, {{0.9, 1.05}, {0.7, 1.01}}, {1, 0}},
        StackCase{"BetweenTheEndsOfOneRound",
                  true,
                  {{0.8, 1.1}, {0.2, 0.5}, {0.6, 0.795}, {0.05, 0.15}},
                  {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Many extents at random, some round the origin: none comes within the space of another in its
// row, round the circle too; along a line, as few rows as the place most of them cover needs.
TEST(Stack, NoTwoInOneRowMeet) {
  std::mt19937 random(50);
  std::uniform_real_distribution<double> at(0, 1), length(0, 0.2);
  constexpr double kSpace = 0.004;
  for (const bool circular : {false, true}) {
    std::vector<LabelExtent> extents;
    for (int k = 0; k < 400; ++k) {
      const double left = at(random);
      extents.push_back({left, left + length(random)});
    }
    const std::vector<std::size_t> rows = StackInRows(extents, kSpace, circular);
    const auto meet = [&](const LabelExtent& a, const LabelExtent& b) {
      for (const double shift : circular ? std::vector{-1.0, 0.0, 1.0} : std::vector{0.0}) {
        if (a.left < b.right + shift + kSpace && b.left + shift < a.right + kSpace) return true;
      }
      return false;
    };
    for (std::size_t a = 0; a < extents.size(); ++a) {
      for (std::size_t b = a + 1; b < extents.size(); ++b) {
        if (rows[a] == rows[b]) {
          EXPECT_FALSE(meet(extents[a], extents[b])) << a << " and " << b;
        }
      }
    }
    if (circular) continue;
    std::vector<std::pair<double, int>> ends;
    for (const LabelExtent& extent : extents) {
      ends.emplace_back(extent.left, 1);
      ends.emplace_back(extent.right + kSpace, -1);
    }
    std::sort(ends.begin(), ends.end());  // an end before a start at one place
    int deepest = 0, depth = 0;
    for (const auto& [place, step] : ends) deepest = std::max(deepest, depth += step);
    EXPECT_EQ(*std::max_element(rows.begin(), rows.end()) + 1, static_cast<std::size_t>(deepest));
  }
}

// -o OUT takes the picture, OUT replaced only when every record was mapped; OUT that names a
// descriptor or a FIFO has had the text as standard output would, and is not said to be left as
// it was.
TEST_F(MapPicture, OutIsWrittenOnlyWhenEveryRecordWasMapped) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("p.fa", ">p\n" + Plasmid(200) + "\n");
  files_.SetFile("map.svg", "old\n");
  EXPECT_EQ(Run({"--format", "svg", "-o", "map.svg", "lab.enz", "p.fa"}), 0) << Err();
  EXPECT_EQ(Out(), "");
  tinyxml2::XMLDocument written;
  EXPECT_EQ(written.Parse(files_.File("map.svg")->c_str()), tinyxml2::XML_SUCCESS);
  files_.SetFile("map.svg", "old\n");
  files_.SetFile("protein.fa", ">p\nMKLVW\n");
  EXPECT_EQ(Run({"--format", "svg", "-o", "map.svg", "lab.enz", "p.fa", "protein.fa"}), 2);
  EXPECT_EQ(*files_.File("map.svg"), "old\n");
  EXPECT_NE(Err().find("map.svg: left as it was"), std::string::npos) << Err();
  EXPECT_EQ(Run({"-o", "-", "lab.enz", "p.fa", "protein.fa"}), 2);
  EXPECT_NE(Out().find("EcoRI"), std::string::npos) << Out();
  EXPECT_EQ(Err().find("left as it was"), std::string::npos) << Err();
  files_.AddFifo("out.fifo");
  EXPECT_EQ(Run({"-o", "out.fifo", "lab.enz", "p.fa", "protein.fa"}), 2);
  EXPECT_NE(files_.File("out.fifo")->find("EcoRI"), std::string::npos);
  EXPECT_EQ(Err().find("left as it was"), std::string::npos) << Err();
}

// A document holds the pictures of at most 100 sequences: a file of more is refused whole, as
// its size is written first.
TEST_F(MapPicture, MoreSequencesThanOneDocumentHoldsAreRefused) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string reads;
  for (int k = 0; k < 101; ++k) reads += ">r" + std::to_string(k) + "\nAAGAATTCAA\n";
  files_.SetFile("reads.fa", reads);
  EXPECT_EQ(Run({"--format", "svg", "lab.enz", "reads.fa"}), 2);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(),
            "enzcat: reads.fa: more than 100 sequences: --format svg draws at most 100 in one "
            "picture; nothing written\n");
}

}  // namespace
}  // namespace enzsplit::enzcat
