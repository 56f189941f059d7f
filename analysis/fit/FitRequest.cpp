/*
 * Turns the text of a fit request into a FitRequest and back, with a phrase for the user when the
 * text cannot be used. ParseFitKinds splits at '+' and hands each word to ReadStructure;
 * ParseFixedParts splits at ',' and looks each name up in kParts, the table FixedPartsText also
 * walks. Both change their output only once the whole text is accepted. Neither sees the other's
 * half, so FixedPartsProblem has to be asked after both whether kinds and fixed parts go together.
 */
#include "analysis/fit/FitRequest.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "analysis/fit/ModelString.h"

namespace {

// The notation reads kappa up to this (ParseModelString).
constexpr double kLargestGivenKappa = 100;
// A kind added here also needs its word in both texts below and a case in StructureWord.
constexpr TermKind kStructureKinds[] = {
    TermKind::kSpherical, TermKind::kExponential, TermKind::kGaussian, TermKind::kMatern,
    TermKind::kStein,     TermKind::kPower,       TermKind::kHole};
constexpr char kKindWords[] = "sph, exp, gau, mat, ste, pow or hol";
constexpr char kChoiceWords[] =
    "give sph, exp, gau, mat, ste, pow or hol, two joined by + (exp+sph), or best";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters for characters outside ASCII: as a plain char they can be negative, which
  // tolower does not allow.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The pieces of `text` between `separator`s, trimmed.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // There is at least one piece: an empty text gives one empty piece, and "exp+" gives "exp" and
  // "", so a stray separator reaches the caller as an empty word to refuse.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    pieces.push_back(Trimmed(text.substr(start, at == std::string_view::npos ? at : at - start)));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

// 'text', in quotes.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += "'";
  return quoted;
}

// The whole of `text` as a finite number.
bool ReadNumber(std::string_view text, double& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars reads a minus sign but no leading plus, so the plus is stepped over.
  if (begin != end && *begin == '+') ++begin;
  const std::from_chars_result read = std::from_chars(begin, end, value);
  // Each test catches something else: ec a word such as "abc" or an overflow such as "1e999", ptr
  // a number with text after it such as "5m", and isfinite the words "inf" and "nan", which
  // from_chars reads.
  return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

// One structure's word ("sph", "mat:1.5"); the problem, or "".
std::string ReadStructure(std::string_view word, StructureRequest& structure) {
  const size_t colon = word.find(':');
  const std::string name = Lower(Trimmed(word.substr(0, colon)));
  const TermKind* kind = nullptr;
  for (const TermKind& k : kStructureKinds) {
    if (name == Lower(TermKindName(k))) kind = &k;
  }
  if (kind == nullptr) {
    // The nugget is a term kind but not in kStructureKinds, so without this branch it would be
    // reported as an unknown word.
    if (name == "nug") {
      return std::string("the nugget is part of every fit; name a structure: ") + kKindWords;
    }
    return Quoted(Trimmed(word)) + " is not a kind; " + kChoiceWords;
  }
  // A kappa of 0 asks for a fitted smoothness, so "mat" without a colon is complete at this point.
  structure = StructureRequest{*kind, 0};
  if (colon == std::string_view::npos) return "";
  if (!TakesKappa(*kind)) {
    return "only mat and ste take a smoothness (mat:KAPPA), not " + name;
  }
  double kappa = 0;
  // "mat:0" is refused because 0 would mean fitted, and "mat:" because an empty text is no number.
  // The message spells out the value of kLargestGivenKappa, so the two have to change together.
  if (!ReadNumber(Trimmed(word.substr(colon + 1)), kappa) ||
      !(kappa > 0 && kappa <= kLargestGivenKappa)) {
    return "the smoothness after " + name + ": must be a number above 0 and at most 100";
  }
  structure.kappa = kappa;
  return "";
}

// Ties a name to its place in FixedParts. Either `single` is set, for a lone member, or `pair`,
// for an array with one entry per structure, and then `index` says which entry.
struct PartName {
  const char* name;
  std::optional<double> FixedParts::*single;
  std::optional<double> (FixedParts::*pair)[2];
  int index;
};
constexpr PartName kParts[] = {{"nugget", &FixedParts::nugget, nullptr, 0},
                               {"psill", nullptr, &FixedParts::partialSill, 0},
                               {"range", nullptr, &FixedParts::range, 0},
                               {"psill2", nullptr, &FixedParts::partialSill, 1},
                               {"range2", nullptr, &FixedParts::range, 1}};

// For "psill2", `single` is null, so this gives fixed.partialSill[1]. The reference lets
// ParseFixedParts store through it.
std::optional<double>& PartOf(FixedParts& fixed, const PartName& part) {
  return part.single ? fixed.*part.single : (fixed.*part.pair)[part.index];
}
const std::optional<double>& PartOf(const FixedParts& fixed, const PartName& part) {
  return part.single ? fixed.*part.single : (fixed.*part.pair)[part.index];
}

// ReadStructure matches words against TermKindName in lower case, so these must agree with it for
// a written request to be read back.
const char* StructureWord(TermKind kind) {
  switch (kind) {
    case TermKind::kSpherical:
      return "sph";
    case TermKind::kExponential:
      return "exp";
    case TermKind::kGaussian:
      return "gau";
    case TermKind::kMatern:
      return "mat";
    case TermKind::kStein:
      return "ste";
    case TermKind::kPower:
      return "pow";
    case TermKind::kHole:
      return "hol";
    case TermKind::kNugget:
      break;
  }
  return "nug";
}

}  // namespace

// Asks whether a value is held, not what it is: a nugget fixed at 0 counts.
bool FixedParts::Any() const {
  return nugget || partialSill[0] || partialSill[1] || range[0] || range[1];
}

FitRequest::FitRequest(ModelChoice choice) {
  switch (choice) {
    case ModelChoice::kSpherical:
      structures = {{TermKind::kSpherical}};
      break;
    case ModelChoice::kExponential:
      structures = {{TermKind::kExponential}};
      break;
    case ModelChoice::kGaussian:
      structures = {{TermKind::kGaussian}};
      break;
    case ModelChoice::kBest:
      best = true;
      // A new request starts with one spherical structure; clearing it gives the same state as
      // ParseFitKinds does for "best".
      structures.clear();
      break;
  }
}

bool ParseFitKinds(const std::string& text, FitRequest& request, std::string& error) {
  // Only the word on its own is taken here; "best+sph" is refused in the loop below.
  if (Lower(Trimmed(text)) == "best") {
    request.best = true;
    request.structures.clear();
    return true;
  }
  if (Trimmed(text).empty()) {
    error = std::string("no kind given; ") + kChoiceWords;
    return false;
  }
  const std::vector<std::string_view> words = Split(text, '+');
  if (words.size() > kMaxStructures) {
    error = "at most two structures can be fitted beside the nugget, not " +
            std::to_string(words.size());
    return false;
  }
  std::vector<StructureRequest> structures(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    if (Lower(words[i]) == "best") {
      error = "best is the best one-structure kind and goes alone";
      return false;
    }
    const std::string problem = ReadStructure(words[i], structures[i]);
    if (!problem.empty()) {
      error = problem;
      return false;
    }
  }
  request.best = false;
  request.structures = std::move(structures);
  return true;
}

bool ParseFixedParts(const std::string& text, FixedParts& fixed, std::string& error) {
  // Starts with nothing fixed instead of from `fixed`, so parts held earlier and not named in the
  // text are released.
  FixedParts parsed;
  if (Trimmed(text).empty()) {
    fixed = parsed;
    return true;
  }
  for (std::string_view item : Split(text, ',')) {
    const size_t equals = item.find('=');
    const std::string name = Lower(Trimmed(item.substr(0, equals)));
    const PartName* part = nullptr;
    for (const PartName& p : kParts) {
      if (name == p.name) part = &p;
    }
    // A trailing comma ends up here as well, since it leaves an empty item.
    if (equals == std::string_view::npos || part == nullptr) {
      error = Quoted(item) +
              " is not a part to fix; give NAME=VALUE with nugget, psill, range, psill2 or range2";
      return false;
    }
    double value = 0;
    if (!ReadNumber(Trimmed(item.substr(equals + 1)), value)) {
      error = "the value of " + name + " is not a number: " + Quoted(item);
      return false;
    }
    // True for range and range2 only; the nugget has a null `pair`. So "range=0" is refused while
    // "psill=0" passes. The upper limit on a pow exponent waits for FixedPartsProblem, as the
    // kinds are not known here.
    const bool isRange = part->pair == &FixedParts::range;
    if (isRange ? !(value > 0) : !(value >= 0)) {
      error = name + (isRange ? " must be above 0" : " must be 0 or above") + ", not " +
              ShortestText(value);
      return false;
    }
    std::optional<double>& slot = PartOf(parsed, *part);
    if (slot) {
      error = name + " is given twice";
      return false;
    }
    slot = value;
  }
  fixed = parsed;
  return true;
}

std::string FixedPartsProblem(const FitRequest& request) {
  const FixedParts& fixed = request.fixed;
  const size_t structures = request.best ? 1 : request.structures.size();
  // Looks at the slots beyond the structures asked for. With "sph" and range2 fixed, the loop
  // starts at s = 1, finds range[1] and names it "range2". If both parts are fixed, the range is
  // the one named.
  for (size_t s = structures; s < kMaxStructures; ++s) {
    if (fixed.partialSill[s] || fixed.range[s]) {
      return std::string(fixed.range[s] ? "range" : "psill") + std::to_string(s + 1) +
             (request.best ? " fixes a second structure, which Best Fit has not"
                           : " fixes a second structure: fit two (such as sph+sph)");
    }
  }
  // Best has no structures to compare with an exponent, so a range above 2 is no problem here.
  if (request.best) return "";
  for (size_t s = 0; s < request.structures.size(); ++s) {
    if (request.structures[s].kind == TermKind::kPower && fixed.range[s] && *fixed.range[s] > 2) {
      return "pow's range is its exponent, which must be above 0 and at most 2, not " +
             ShortestText(*fixed.range[s]);
    }
  }
  return "";
}

std::string FitKindsText(const FitRequest& request) {
  if (request.best) return "best";
  std::string text;
  for (const StructureRequest& s : request.structures) {
    if (!text.empty()) text += '+';
    text += StructureWord(s.kind);
    // A fitted smoothness is left out, so "mat" stays "mat", while a kappa of 1.5 gives "mat:1.5".
    if (TakesKappa(s.kind) && s.kappa > 0) {
      text += ':';
      text += ShortestText(s.kappa);
    }
  }
  return text;
}

std::string FixedPartsText(const FixedParts& fixed) {
  std::string text;
  // The order is that of kParts, not of the user's text: "range=800, nugget=0" comes back with the
  // nugget first.
  for (const PartName& part : kParts) {
    const std::optional<double>& value = PartOf(fixed, part);
    if (!value) continue;
    if (!text.empty()) text += ", ";
    text += std::string(part.name) + "=" + ShortestText(*value);
  }
  return text;
}
