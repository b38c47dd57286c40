#pragma once

#include <string>
#include <string_view>

namespace enzsplit::enzcat {

// TEXT as XML character data or an attribute's value: its invisible characters made visible
// (VisibleText), then & < > " written as entities.
std::string XmlText(std::string_view text);

// A coordinate in a picture, to a tenth: "12.5", "300", "-4.2".
std::string Coordinate(double value);

// How wide TEXT is in a monospace font of `size` units as XmlText draws it (its invisible
// characters made visible): a label's room, worked out before it is drawn. The generic monospace
// fonts are 0.6 of their size wide.
double MonospaceWidth(std::string_view text, double size);

}  // namespace enzsplit::enzcat
