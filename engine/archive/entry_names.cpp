/*
 * Checks names for ASCII and UTF-8 and finds two that differ at most in letter case. Decode is the
 * one UTF-8 parser: IsUtf8 rejects a name at the first byte it refuses, while NameKey keeps that
 * byte as a marked value and goes on. FindSameNames hashes the keys, so names are the same exactly
 * when their keys are equal.
 */
#include "engine/archive/entry_names.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace ostrel {
namespace {

// Lower-case letters from `first` to `last` (every one, or every other one
// with step 2) and how far their upper case lies, from Unicode 14's simple
// case mappings, restricted as NameKey says.
struct CaseRun {
  char32_t first, last;
  int32_t delta;
  uint32_t step;
};

// Must stay sorted by `first` and free of overlaps, since Upper searches it by halves and looks at
// a single run.
constexpr CaseRun kCaseRuns[] = {
    {0x0061, 0x007A, -32, 1},  {0x00E0, 0x00F6, -32, 1},  {0x00F8, 0x00FE, -32, 1},  {0x00FF, 0x00FF, 121, 1},
    {0x0101, 0x012F, -1, 2},   {0x0133, 0x0137, -1, 2},   {0x013A, 0x0148, -1, 2},   {0x014B, 0x0177, -1, 2},
    {0x017A, 0x017E, -1, 2},   {0x0180, 0x0180, 195, 1},  {0x0183, 0x0185, -1, 2},   {0x0188, 0x0188, -1, 1},
    {0x018C, 0x018C, -1, 1},   {0x0192, 0x0192, -1, 1},   {0x0195, 0x0195, 97, 1},   {0x0199, 0x0199, -1, 1},
    {0x019A, 0x019A, 163, 1},  {0x019E, 0x019E, 130, 1},  {0x01A1, 0x01A5, -1, 2},   {0x01A8, 0x01A8, -1, 1},
    {0x01AD, 0x01AD, -1, 1},   {0x01B0, 0x01B0, -1, 1},   {0x01B4, 0x01B6, -1, 2},   {0x01B9, 0x01B9, -1, 1},
    {0x01BD, 0x01BD, -1, 1},   {0x01BF, 0x01BF, 56, 1},   {0x01C6, 0x01C6, -2, 1},   {0x01C9, 0x01C9, -2, 1},
    {0x01CC, 0x01CC, -2, 1},   {0x01CE, 0x01DC, -1, 2},   {0x01DD, 0x01DD, -79, 1},  {0x01DF, 0x01EF, -1, 2},
    {0x01F3, 0x01F3, -2, 1},   {0x01F5, 0x01F5, -1, 1},   {0x01F9, 0x021F, -1, 2},   {0x0223, 0x0233, -1, 2},
    {0x023C, 0x023C, -1, 1},   {0x0242, 0x0242, -1, 1},   {0x0247, 0x024F, -1, 2},   {0x0371, 0x0373, -1, 2},
    {0x0377, 0x0377, -1, 1},   {0x037B, 0x037D, 130, 1},  {0x03AC, 0x03AC, -38, 1},  {0x03AD, 0x03AF, -37, 1},
    {0x03B1, 0x03C1, -32, 1},  {0x03C2, 0x03C2, -31, 1},  {0x03C3, 0x03CB, -32, 1},  {0x03CC, 0x03CC, -64, 1},
    {0x03CD, 0x03CE, -63, 1},  {0x03D7, 0x03D7, -8, 1},   {0x03D9, 0x03EF, -1, 2},   {0x03F2, 0x03F2, 7, 1},
    {0x03F3, 0x03F3, -116, 1}, {0x03F8, 0x03F8, -1, 1},   {0x03FB, 0x03FB, -1, 1},   {0x0430, 0x044F, -32, 1},
    {0x0450, 0x045F, -80, 1},  {0x0461, 0x0481, -1, 2},   {0x048B, 0x04BF, -1, 2},   {0x04C2, 0x04CE, -1, 2},
    {0x04CF, 0x04CF, -15, 1},  {0x04D1, 0x052F, -1, 2},   {0x0561, 0x0586, -48, 1},  {0x1E01, 0x1E95, -1, 2},
    {0x1EA1, 0x1EFF, -1, 2},   {0xFF41, 0xFF5A, -32, 1},
};

char32_t Upper(char32_t c) {
  // Finds the first run that starts past `c`; the one before it is the only run that can hold `c`.
  const auto run = std::upper_bound(std::begin(kCaseRuns), std::end(kCaseRuns), c,
                                    [](char32_t v, const CaseRun& r) { return v < r.first; });
  if (run == std::begin(kCaseRuns)) return c;
  const CaseRun& r = *std::prev(run);
  // In a run with step 2 the letters between are upper case already: 0x0103 becomes 0x0102, but
  // 0x0102 lies 1 past the run's start and stays.
  if (c > r.last || (c - r.first) % r.step != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + r.delta);
}

// The code point at `s[i]` and its length in bytes; 0 bytes when it is not
// well-formed UTF-8.
std::pair<char32_t, size_t> Decode(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length. A continuation byte such as 0x80 matches none of
  // the patterns and gets 0.
  const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return {0, 0};
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 9F gives 3,
  // then 3 << 6 | 0x1F = 0xDF.
  char32_t code = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return {0, 0};
    code = code << 6 | (t & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // kLeast, indexed by length, refuses overlong forms: C0 AF decodes to 0x2F, which is below 0x80.
  // Leads F5 to F7 fail the 0x10FFFF check.
  if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, n};
}

// Where a byte that is not UTF-8 goes in a key: among the surrogates, which
// well-formed UTF-8 never yields.
constexpr char32_t kLoneByte = 0xDC00;

}  // namespace

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Decode(s, i).second;
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::u32string NameKey(std::string_view name) {
  std::u32string key;
  // A code point takes at least one byte, so the key has no more elements than the name has bytes.
  key.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const auto [code, n] = Decode(name, i);
    if (n == 0) {
      // Such a byte is 0x80 or above, as ASCII always decodes, so 0xE9 becomes 0xDCE9. Only this
      // one byte is skipped, and decoding is tried afresh at the next.
      key.push_back(kLoneByte | static_cast<unsigned char>(name[i]));
      ++i;
    } else {
      key.push_back(Upper(code));
      i += n;
    }
  }
  return key;
}

std::optional<std::pair<size_t, size_t>> FindSameNames(const FileList& files) {
  std::unordered_map<std::u32string, size_t> seen;
  seen.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    // emplace leaves an existing key's index alone, so `at` still gives the earlier file: "a.txt",
    // "b.txt", "A.TXT" return (0, 2).
    const auto [at, added] = seen.emplace(NameKey(files[i]->name()), i);
    if (!added) return std::make_pair(at->second, i);
  }
  return std::nullopt;
}

}  // namespace ostrel
