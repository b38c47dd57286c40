#include "enzcat/withrefm_reader.h"

namespace enzsplit::enzcat {
namespace {

// Splits text into lines at LF, dropping a CR before it.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  bool Next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', position_);
    line = text_.substr(position_, end == std::string_view::npos ? text_.npos : end - position_);
    position_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  long number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  long number_ = 0;
};

bool IsBinary(std::string_view line) {
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && c != '\t') || byte == 127) return true;
  }
  return false;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The tag number of "<N>..." with N from 1 to 8, or 0 for an untagged line.
int TagOf(std::string_view line) {
  if (line.size() >= 3 && line[0] == '<' && line[1] >= '1' && line[1] <= '8' && line[2] == '>') {
    return line[1] - '0';
  }
  return 0;
}

std::string Trimmed(std::string_view value) {
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = value.find_last_not_of(" \t");
  return std::string(value.substr(first, last - first + 1));
}

WithrefmContents Error(long line, std::string message) {
  return {{}, WithrefmError{line, std::move(message)}};
}

}  // namespace

WithrefmContents ReadWithrefm(std::string_view text) {
  WithrefmContents contents;
  Lines lines(text);
  std::string_view line;
  bool inHeader = true;
  int lastTag = 0;  // 0: between records
  RebaseRecord record;

  const auto finishRecord = [&]() -> std::optional<WithrefmError> {
    if (lastTag == 0) return std::nullopt;
    if (record.siteLine == 0) {
      return WithrefmError{record.nameLine, "the record of " + record.name + " has no <3> line"};
    }
    contents.records.push_back(std::move(record));
    record = RebaseRecord{};
    lastTag = 0;
    return std::nullopt;
  };

  while (lines.Next(line)) {
    if (IsBinary(line)) return Error(lines.number(), "binary data: not a withrefm file");
    const int tag = TagOf(line);
    if (inHeader) {
      if (tag != 1) continue;
      inHeader = false;
    }
    if (IsBlank(line)) {
      if (auto error = finishRecord()) return Error(error->line, error->message);
      continue;
    }
    if (tag == 0) {
      if (lastTag == 8) continue;  // references running on
      return Error(lines.number(),
                   lastTag == 0 ? "a line outside any record" : "an untagged line inside a record");
    }
    if (lastTag == 0 && tag != 1) {
      return Error(lines.number(), "a record that does not start with <1>");
    }
    if (tag <= lastTag) {
      return Error(lines.number(), "tag <" + std::to_string(tag) + "> out of order after <" +
                                       std::to_string(lastTag) + ">");
    }
    const std::string value = Trimmed(line.substr(3));
    switch (tag) {
      case 1:
        if (value.empty()) return Error(lines.number(), "a record with an empty name");
        record.name = value;
        record.nameLine = lines.number();
        break;
      case 3:
        record.site = value;
        record.siteLine = lines.number();
        break;
      case 7:
        record.commercialSources = value;
        break;
      default:
        break;
    }
    lastTag = tag;
  }
  if (auto error = finishRecord()) return Error(error->line, error->message);
  return contents;
}

}  // namespace enzsplit::enzcat
