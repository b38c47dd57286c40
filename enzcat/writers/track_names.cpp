/*
 * Shortens record names and escapes text so that each fits one field of a track file. Take
 * compares names after TrackName has cut them, so records whose names differ only past the first
 * blank collide. The two Gff3 functions share one encoder but decide oppositely: one lists the
 * bytes that stay, the other those that must go.
 */
#include "enzcat/writers/track_names.h"

#include <algorithm>

#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// "%XX", the byte's value in two capital hexadecimal digits, added to `out`.
void AddPercentEncoded(std::string& out, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  out += '%';
  // The byte is unsigned, so both halves index 0 to 15: 0xC3 gives "%C3".
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string TrackName(std::string_view name) {
  const auto end = std::find_if(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || IsControl(byte);
  });
  return VisibleText(name.substr(0, static_cast<std::size_t>(end - name.begin())));
}

std::string TrackNames::Take(std::string_view name, std::string_view format) {
  std::string track = TrackName(name);
  if (track.empty()) {
    return "a record without a name (its header begins with a blank): every line of " +
           std::string(format) + " names its sequence; give the header a first word";
  }
  // One insert both tests and keeps the name: after "chr1 a", "chr1 b" is refused.
  if (!taken_.insert(track).second) {
    return track + ": a second record of this name: one " + std::string(format) +
           " file names each sequence once (map the files one at a time, or rename it)";
  }
  return {};
}

std::string Gff3Seqid(std::string_view name) {
  constexpr std::string_view kKept = ".:^*$@!+_?-|";
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Bytes are judged singly, so a two-byte UTF-8 letter becomes two escapes.
    if (alphanumeric || kKept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      AddPercentEncoded(out, byte);
    }
  }
  return out;
}

std::string Gff3Value(std::string_view text) {
  constexpr std::string_view kReserved = ";=&,%";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The percent sign is encoded too, or text holding "%3B" would decode to a semicolon. Bytes
    // from 0x80 up pass unchanged.
    if (IsControl(byte) || kReserved.find(c) != std::string_view::npos) {
      AddPercentEncoded(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace enzsplit::enzcat
