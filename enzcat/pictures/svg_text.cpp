#include "enzcat/pictures/svg_text.h"

#include <cmath>
#include <cstdio>

#include "text/visible_text.h"

namespace enzsplit::enzcat {

std::string XmlText(std::string_view text) {
  const std::string visible = VisibleText(text);
  std::string escaped;
  escaped.reserve(visible.size());
  for (const char c : visible) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string Coordinate(double value) {
  const double tenths = std::round(value * 10.0);
  char text[32];
  if (std::fmod(tenths, 10.0) == 0.0) {
    std::snprintf(text, sizeof text, "%.0f", tenths / 10.0 + 0.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
  }
  return text[0] == '-' && std::string_view(text) == "-0" ? "0" : text;
}

double MonospaceWidth(std::string_view text, double size) {
  // What is drawn: XmlText shows an invisible character as "^A" or "\x80", wider than its bytes.
  // Characters, not bytes: a name made visible may still be UTF-8.
  const std::string drawn = VisibleText(text);
  std::size_t characters = 0;
  for (const char c : drawn) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * 0.6 * size;
}

}  // namespace enzsplit::enzcat
