/*
 * Builds length-limited Huffman codes in two steps: CodeLengths derives lengths from frequencies,
 * and Codes numbers the symbols from those lengths alone. CodeLengths sorts the used symbols as
 * leaves and has Unlimited build a tree, again with flatter weights while it is too deep.
 */
#include "engine/archive/huffman.h"

#include <algorithm>
#include <array>

namespace ostrel::huffman {
namespace {

constexpr size_t kMaxSymbols = 288;

struct Leaf {
  uint64_t weight;
  uint32_t symbol;
  // Ties go by symbol, so equal frequencies give the same order on each run.
  bool operator<(const Leaf& o) const { return weight != o.weight ? weight < o.weight : symbol < o.symbol; }
};

// Plain Huffman lengths by the two-queue method over `m` leaves sorted by
// weight; returns the longest.
unsigned Unlimited(const Leaf* leaves, size_t m, uint8_t* lengths) {
  std::array<uint64_t, 2 * kMaxSymbols> weight;
  std::array<uint16_t, 2 * kMaxSymbols> parent;
  for (size_t i = 0; i < m; ++i) weight[i] = leaves[i].weight;
  // Leaves take indices 0 to m-1 and merged nodes follow from m. Merged weights never decrease, so
  // both queues stay sorted and the lightest item is at one of their fronts. Needs m of at least
  // 2.
  size_t leaf = 0, node = m;
  auto lightest = [&](size_t made) {
    if (leaf < m && (node >= made || weight[leaf] <= weight[node])) return leaf++;
    return node++;
  };
  // Weights 1, 1, 2, 4 merge into 2, 4 and 8, giving lengths 3, 3, 2, 1.
  for (size_t made = m; made < 2 * m - 1; ++made) {
    const size_t a = lightest(made);
    const size_t b = lightest(made);
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = static_cast<uint16_t>(made);
  }
  // Depths from the root down; a parent always comes after its children.
  std::array<uint8_t, 2 * kMaxSymbols> depth;
  depth[2 * m - 2] = 0;
  unsigned longest = 0;
  for (size_t i = 2 * m - 2; i-- > 0;) {
    depth[i] = static_cast<uint8_t>(depth[parent[i]] + 1);
    if (i < m) {
      lengths[leaves[i].symbol] = depth[i];
      longest = std::max<unsigned>(longest, depth[i]);
    }
  }
  return longest;
}

}  // namespace

void CodeLengths(const uint32_t* freq, size_t n, unsigned limit, uint8_t* lengths) {
  std::fill(lengths, lengths + n, 0);
  std::array<Leaf, kMaxSymbols> leaves;
  size_t m = 0;
  for (size_t s = 0; s < n && s < kMaxSymbols; ++s) {
    if (freq[s]) leaves[m++] = {freq[s], static_cast<uint32_t>(s)};
  }
  if (m < 2) {
    const uint32_t used = m == 0 ? 0 : leaves[0].symbol;
    lengths[used] = 1;
    // The partner is symbol 0, or 1 when 0 is the used one, so `lengths` needs room for two.
    lengths[used == 0 ? 1 : 0] = 1;
    return;
  }
  std::sort(leaves.begin(), leaves.begin() + m);
  // Too long a code: flatten the weights and build again. Rare, and the
  // result stays close to the best limited code.
  while (Unlimited(leaves.data(), m, lengths) > limit) {
    // The | 1 keeps weights above zero. Repeated halving ends with all of them at 1, a balanced
    // tree, so the loop ends if `limit` bits can number all m symbols.
    for (size_t i = 0; i < m; ++i) leaves[i].weight = (leaves[i].weight >> 1) | 1;
    // Halving can create ties: 2 and 3 both become 1, and then the symbol decides the order.
    std::sort(leaves.begin(), leaves.begin() + m);
  }
}

void Codes(const uint8_t* lengths, size_t n, uint16_t* codes) {
  std::array<uint32_t, 16> count{};
  for (size_t s = 0; s < n; ++s) count[lengths[s]]++;
  // Unused symbols must not take up code space.
  count[0] = 0;
  std::array<uint32_t, 16> next{};
  uint32_t code = 0;
  for (unsigned bits = 1; bits < 16; ++bits) {
    // Lengths 2, 1, 3, 3 start at 0 for one bit, 2 for two and 6 for three, so the codes are 10,
    // 0, 110 and 111. Lengths above 15 do not fit the arrays.
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (size_t s = 0; s < n; ++s) {
    const unsigned len = lengths[s];
    if (!len) continue;
    uint32_t v = next[len]++;
    uint32_t reversed = 0;
    // Moves the lowest bit out first, so 110 becomes 011. Symbols of length 0 leave their `codes`
    // entry untouched.
    for (unsigned b = 0; b < len; ++b, v >>= 1) reversed = (reversed << 1) | (v & 1);
    codes[s] = static_cast<uint16_t>(reversed);
  }
}

}  // namespace ostrel::huffman
