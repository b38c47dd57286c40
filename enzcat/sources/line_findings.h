#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit::enzcat {

// Something in a catalogue that would surprise its owner, at a 1-based line and column.
struct Finding {
  // What the finding means for mapping the line's site: nothing (a note on the line), the site
  // is not read whole (it cannot be mapped as written), or it may be read otherwise than meant
  // (it looks typed in IUPAC's code).
  enum class Effect { Note, SiteNotReadWhole, SiteDoubtful };
  long line;
  std::size_t column;
  std::string text;
  Effect effect = Effect::Note;
};

// The findings of one line as enzsplit reads it (`line`, its first 255 characters; `fullLength`,
// its whole length): control characters, a line longer than 80 characters, no sequence, a
// sequence that does not start at column 25, a site past column 49, a second slash, and every
// character of the site that is no base or code of this catalogue (IUPAC letters with their
// letter here, small letters, blanks).
void FindInLine(std::string_view line, std::size_t fullLength, long lineNumber,
                std::vector<Finding>& findings);

}  // namespace enzsplit::enzcat
