#pragma once

#include <string_view>

namespace enzsplit::enzcat {

// The look of the pictures: generic font families only (every renderer has them, and nothing
// is fetched), and colours that stay apart in print and for colour-blind eyes (Paul Tol's
// "bright" scheme) on a white page.
inline constexpr std::string_view kLabelFont =
    "font-family=\"monospace\" font-size=\"11\" fill=\"#222222\"";
inline constexpr std::string_view kTickFont =
    "font-family=\"sans-serif\" font-size=\"10\" fill=\"#555555\"";
inline constexpr std::string_view kFeatureFont =
    "font-family=\"monospace\" font-size=\"10\" fill=\"#222222\"";
inline constexpr std::string_view kTitleFont =
    "font-family=\"sans-serif\" font-size=\"16\" font-weight=\"bold\" fill=\"#222222\"";
inline constexpr std::string_view kSubtitleFont =
    "font-family=\"sans-serif\" font-size=\"12\" fill=\"#444444\"";
inline constexpr std::string_view kNoteFont =
    "font-family=\"sans-serif\" font-size=\"11\" fill=\"#444444\"";

inline constexpr std::string_view kBackbone = "#555555";
inline constexpr std::string_view kScale = "#777777";
inline constexpr std::string_view kCutColour = "#222222";
inline constexpr std::string_view kLeaderColour = "#888888";

// A feature's colour by its key: coding blue, control green, origins yellow, others apart.
constexpr std::string_view FeatureColour(std::string_view key) {
  if (key == "CDS" || key == "gene" || key == "mRNA") return "#4477AA";
  if (key == "promoter" || key == "terminator" || key == "RBS" || key == "regulatory" ||
      key == "enhancer" || key == "polyA_signal") {
    return "#228833";
  }
  if (key == "rep_origin" || key == "oriT") return "#CCBB44";
  if (key == "primer_bind") return "#AA3377";
  if (key == "protein_bind" || key == "misc_binding") return "#EE6677";
  if (key == "LTR" || key == "repeat_region" || key == "mobile_element") return "#66CCEE";
  return "#BBBBBB";
}

}  // namespace enzsplit::enzcat
