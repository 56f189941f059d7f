/*
 * Turns the text of a nested model, such as "0.5 Nug + 2 Mat(100, kappa=0.5)", into a NestedModel
 * and back. ParseModelString cuts the text into terms with Terms and hands each to ReadTerm, which
 * walks it once with a TermReader and returns a problem text, empty on success. The terms are
 * views into the caller's string, which must outlive them. ModelString writes the same syntax, so
 * a change to what one side accepts or prints has to be matched on the other.
 */
#include "analysis/fit/ModelString.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// KindNamed finds only the kinds listed here, and KindList prints them in this order in the
// messages.
constexpr TermKind kKinds[] = {TermKind::kNugget,   TermKind::kSpherical, TermKind::kExponential,
                               TermKind::kGaussian, TermKind::kMatern,    TermKind::kStein,
                               TermKind::kPower,    TermKind::kHole};
// The message in ReadTerm spells this limit out as 100, so the two must change together.
constexpr double kMaxKappa = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The terms of `text`: split at the plus signs outside parentheses that do
// not belong to a number's exponent ("1e+3").
std::vector<std::string_view> Terms(std::string_view text) {
  std::vector<std::string_view> terms;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Inside parentheses a plus sign never splits. An unclosed one, as in "2 Exp(30 + 1 Nug",
    // therefore leaves a single term, and ReadTerm reports the missing parenthesis.
    if (c != '+' || depth != 0) continue;
    // The character before the e decides. In "1e+3 Nug" it is the digit 1, so the plus stays in
    // the number; in "1 Ste(20, kappa=3)+1 Nug" a parenthesis comes before the plus, and after a
    // bare word such as "Ste+" it is the letter t, so both split.
    const bool exponent = i >= 2 && (text[i - 1] == 'e' || text[i - 1] == 'E') &&
                          (std::isdigit(static_cast<unsigned char>(text[i - 2])) || text[i - 2] == '.');
    if (exponent) continue;
    terms.push_back(Trimmed(text.substr(start, i - start)));
    start = i + 1;
  }
  // The rest is added even when empty, so a trailing plus sign gives an empty term, which ReadTerm
  // refuses.
  terms.push_back(Trimmed(text.substr(start)));
  return terms;
}

// Reads one term's text left to right.
class TermReader {
 public:
  explicit TermReader(std::string_view text) : text_(text) {}

  // A finite number, after blanks; none (and nothing read) otherwise.
  std::optional<double> Number() {
    SkipBlanks();
    double value = 0;
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    // from_chars takes no leading plus sign.
    if (begin != end && *begin == '+') ++begin;
    const std::from_chars_result read = std::from_chars(begin, end, value);
    // from_chars also reads "inf" and "nan", which the finite check turns away. The reading place
    // moves past the number only after both checks.
    if (read.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    at_ = static_cast<size_t>(read.ptr - text_.data());
    return value;
  }
  // The letters at the reading place, after blanks (empty when none).
  std::string_view Word() {
    SkipBlanks();
    const size_t start = at_;
    while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_]))) ++at_;
    return text_.substr(start, at_ - start);
  }
  // Reads `c` after blanks when it is there.
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  // Reads "kappa =" when it comes next.
  bool TakeKappa() {
    const size_t before = at_;
    std::string_view word = Word();
    if (word.size() == 5 && EqualNoCase(word, "kappa") && Take('=')) return true;
    // Word may already have passed some letters, so the place is put back for the caller to try a
    // number there.
    at_ = before;
    return false;
  }

  static bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      // The cast matters because tolower is undefined for negative char values other than EOF.
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    }
    return true;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  std::string_view text_;
  size_t at_ = 0;
};

std::optional<TermKind> KindNamed(std::string_view name) {
  for (TermKind kind : kKinds) {
    if (TermReader::EqualNoCase(name, TermKindName(kind))) return kind;
  }
  return std::nullopt;
}

std::string KindList() {
  std::string list;
  for (TermKind kind : kKinds) list += std::string(list.empty() ? "" : ", ") + TermKindName(kind);
  return list;
}

// The problem of one term's text, or empty when `term` holds it.
std::string ReadTerm(std::string_view text, ModelTerm& term) {
  if (text.empty()) return "the term is empty";
  TermReader reader(text);
  const std::optional<double> sill = reader.Number();
  if (!sill) return "it does not start with a partial sill (a number)";
  if (*sill < 0) return "the partial sill is below 0";
  const std::string_view name = reader.Word();
  if (name.empty()) return "a model kind (" + KindList() + ") must follow the partial sill";
  const std::optional<TermKind> kind = KindNamed(name);
  if (!kind) return std::string(name) + " is not a model kind; the kinds are " + KindList();
  term = ModelTerm{};
  term.kind = *kind;
  term.partialSill = *sill;
  const std::string kindName = TermKindName(*kind);
  // Only the nugget may stand without parentheses; "Nug(0)" is taken as well.
  if (!reader.Take('(')) {
    if (!reader.AtEnd()) return "unexpected text after " + std::string(name);
    if (*kind != TermKind::kNugget) return kindName + " needs a range: " + kindName + "(RANGE)";
    return "";
  }
  const std::optional<double> range = reader.Number();
  if (!range) return "the range is not a number";
  if (*kind == TermKind::kNugget) {
    if (*range != 0) return "the nugget takes no range (write Nug)";
  } else if (*kind == TermKind::kPower) {
    if (!(*range > 0 && *range <= 2)) return "Pow's exponent must be above 0 and at most 2";
  } else if (!(*range > 0)) {
    return "the range must be above 0";
  }
  term.range = *kind == TermKind::kNugget ? 0 : *range;
  // Counts the values from the range on: 1 means the azimuth comes next, 2 the ratio. "Exp(30, 45,
  // 0.5)" ends at 3, and one more number is refused.
  int positional = 1;
  bool kappaGiven = false;
  while (reader.Take(',')) {
    if (reader.TakeKappa()) {
      if (kappaGiven) return "kappa is given twice";
      if (!TakesKappa(*kind)) return kindName + " takes no kappa (only Mat and Ste do)";
      const std::optional<double> kappa = reader.Number();
      if (!kappa) return "kappa is not a number";
      if (!(*kappa > 0 && *kappa <= kMaxKappa)) return "kappa must be above 0 and at most 100";
      term.kappa = *kappa;
      kappaGiven = true;
      continue;
    }
    // Once kappa is read, a further number is an error, so the azimuth and ratio have to come
    // before it.
    if (kappaGiven) return "kappa comes last";
    if (*kind == TermKind::kNugget) return "the nugget takes no anisotropy";
    const std::optional<double> value = reader.Number();
    if (positional == 1) {
      if (!value) return "the azimuth is not a number";
      term.azimuth = *value;
    } else if (positional == 2) {
      if (!value) return "the ratio is not a number";
      if (!(*value > 0 && *value <= 1)) return "the ratio must be above 0 and at most 1";
      term.ratio = *value;
    } else {
      return "too many numbers: " + kindName + "(RANGE) or " + kindName +
             "(RANGE, AZIMUTH, RATIO)";
    }
    ++positional;
  }
  // Ending at 2 means an azimuth came without its ratio; the two are given together or not at all.
  if (positional == 2) return "the ratio is missing after the azimuth";
  if (!reader.Take(')')) return "a closing parenthesis or a comma is missing";
  if (!reader.AtEnd()) return "unexpected text after the closing parenthesis";
  if (TakesKappa(*kind) && !kappaGiven) return kindName + " needs its smoothness: kappa=K";
  return "";
}

std::string Shortest(double value) {
  char text[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same double, and
  // 32 characters hold the longest of them.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace

bool ParseModelString(const std::string& text, NestedModel& model, std::string& error) {
  if (Trimmed(text).empty()) {
    error = "the model is empty";
    return false;
  }
  const std::vector<std::string_view> terms = Terms(text);
  // Terms gather here and reach the caller's model only when all are good, so a failed parse
  // leaves it as it was.
  NestedModel parsed;
  for (size_t t = 0; t < terms.size(); ++t) {
    ModelTerm term;
    const std::string problem = ReadTerm(terms[t], term);
    if (!problem.empty()) {
      // Terms are numbered from 1 in the message.
      error = "term " + std::to_string(t + 1) + ", \"" + std::string(terms[t]) + "\": " + problem;
      return false;
    }
    parsed.terms.push_back(term);
  }
  model = std::move(parsed);
  return true;
}

std::string ModelString(const NestedModel& model) {
  std::string text;
  for (const ModelTerm& term : model.terms) {
    if (!text.empty()) text += " + ";
    text += Shortest(term.partialSill) + " " + TermKindName(term.kind);
    if (term.kind == TermKind::kNugget) continue;
    text += '(';
    text += Shortest(term.range);
    // A ratio of 1 drops the azimuth too: "2 Exp(30, 45, 1)" prints as "2 Exp(30)" and reads back
    // with the default azimuth.
    if (term.ratio != 1) {
      text += ", ";
      text += Shortest(term.azimuth);
      text += ", ";
      text += Shortest(term.ratio);
    }
    // ReadTerm refuses these kinds without a kappa, so it is written whatever its value, and last,
    // where the reader expects it.
    if (TakesKappa(term.kind)) {
      text += ", kappa=";
      text += Shortest(term.kappa);
    }
    text += ')';
  }
  return text;
}
