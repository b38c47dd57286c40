#pragma once

#include <functional>
#include <string>

#include "sequence/sequence_file.h"

namespace enzsplit {

enum class AnnotatedFormat { GenBank, Embl };

// Reads the GenBank or EMBL records of `text` with SeqAn's readers; each record's name and
// topology come from its LOCUS or ID line. "" when read whole, else what is wrong.
std::string ReadAnnotatedRecords(const std::string& text, AnnotatedFormat format,
                                 const std::function<void(SequenceRecord&)>& onRecord);

// The name and topology a GenBank LOCUS line or an EMBL ID line gives, whatever program wrote
// it: the first word after the keyword, and "circular" among its words.
void ReadHeaderLine(std::string_view line, SequenceRecord& record);

}  // namespace enzsplit
