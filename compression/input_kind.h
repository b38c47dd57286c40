#pragma once

#include <string_view>

#include "compression/compression_kind.h"
#include "text/line_reader.h"

namespace enzsplit {

// What an input is, told from its first bytes alone, whatever its name: every file enzcat reads
// is one of these.
enum class InputKind {
  Empty,            // nothing but blanks, blank lines and a byte order mark before a Ctrl-Z
  Binary,           // a NUL byte, or an early Ctrl-Z, among the first bytes
  Text,             // text in none of the layouts below
  Catalogue,        // most lines a name in columns 1-24 and a site from column 25
  NameList,         // a name a line, '#' comments (a catalogue is a names list too)
  Withrefm,         // REBASE's header, or its tagged lines ("<1>")
  EmbossPattern,    // '#' comments, then lines of a name, a pattern and numbers (or, after
                    // comments naming REBASE or EMBOSS, lines its reader refuses at their line)
  EmbossReference,  // '#' comments, then entries ended by "//"
  EmbossSuppliers,  // '#' comments, then a letter and a name a line
  Fasta,
  Fastq,
  GenBank,
  Embl,
  PlainBases,  // letters of bases, perhaps numbered and blank-separated, and no header
};

// The kind and compression of an input, as htslib's hts_detect_format2 fills one htsFormat.
struct InputFormat {
  InputKind kind = InputKind::Empty;
  Compression compression = Compression::None;
  // Binary: the 1-based line of the text where the NUL byte or the Ctrl-Z stands, and which.
  long line = 0;
  LineReader::NotText notText = LineReader::NotText::NulByte;
  // Plain bases whose every line reads as a names list's too ("Sma1", "Dra1" are IUPAC letters
  // and digits): a names list where one is wanted.
  bool namesToo = false;
};

// The kind of a text from its first bytes, `start` (the bytes looked at, or the whole text when
// it is shorter). The layout is told after a byte order mark and blank lines, from the text
// before a Ctrl-Z. A NUL byte is binary data, in a catalogue only before the Ctrl-Z that ends
// its data (enzsplit never reads what follows); so is a Ctrl-Z before the last byte in an input
// that is read as no catalogue (REBASE's, EMBOSS's and sequence files), where it would drop
// what follows without a word.
InputFormat FormatOfText(std::string_view start);

// The 1-based number of the line `offset` of `text` stands on, lines ending at LF, CR LF or a CR
// alone.
long LineAt(std::string_view text, std::size_t offset);

// "a GenBank file", "REBASE's withrefm file", "a names list", ...: what an input is, for the
// words that refuse it.
std::string_view KindName(InputKind kind);

bool IsSequenceKind(InputKind kind);
// The kinds each reader takes: text of no layout is read by each reader, which tells what is
// wrong in it at its line, and so is an empty file. A catalogue is a list of its names, and a
// names list is read as a catalogue whose lines have no site, as enzsplit reads it.
inline bool ReadsAsCatalogue(InputKind kind) {
  return kind == InputKind::Catalogue || kind == InputKind::NameList || kind == InputKind::Text ||
         kind == InputKind::Empty;
}
inline bool ReadsAsNameList(InputKind kind) {
  return ReadsAsCatalogue(kind);
}
inline bool ReadsAsRebase(InputKind kind) {
  return kind == InputKind::Withrefm || kind == InputKind::EmbossPattern ||
         kind == InputKind::Text || kind == InputKind::Empty;
}

}  // namespace enzsplit
