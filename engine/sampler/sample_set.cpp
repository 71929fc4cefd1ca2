/*
 * Builds five files in memory, from wordy text to bytes that hardly compress, and then writes them
 * to the folder. The generators share one random sequence, passed by reference, so a change in how
 * many numbers one of them draws also changes the content of the files generated after it. Text is
 * put together from words to sentences to letters and pages, while the CSV file and the HTML table
 * share one row format.
 */
#include "engine/sampler/sample_set.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "shared/path.h"

namespace ostrel::sampler {
namespace {

// A fixed pseudo-random sequence (xorshift32): the same set on every run.
class Sequence {
 public:
  // The state must not be zero, because shifts and xors would keep it there for good. From a
  // non-zero start it never gets there, as each of the three steps can be undone.
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Gives 0 to n - 1; n must not be zero.
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint32_t state_ = 0x2545F491u;
};

// Each word must start with a lower-case ASCII letter, since Sentence makes its capital by
// arithmetic on that letter.
constexpr std::array kWords{
    "the",      "of",        "and",     "to",       "in",       "a",        "is",       "that",     "for",
    "it",       "as",        "with",    "was",      "on",       "be",       "by",       "this",     "are",
    "from",     "at",        "or",      "have",     "an",       "they",     "which",    "one",      "you",
    "were",     "all",       "we",      "when",     "there",    "can",      "more",     "if",       "will",
    "report",   "meeting",   "quarter", "customer", "schedule", "budget",   "project",  "office",   "please",
    "attached", "review",    "figures", "sales",    "team",     "contract", "invoice",  "delivery", "order",
    "message",  "proposal",  "draft",   "version",  "changes",  "summary",  "question", "answer",   "week",
    "monday",   "friday",    "morning", "results",  "region",   "market",   "product",  "service",  "support",
    "thank",    "regards",   "best",    "send",     "received", "following", "shipment", "account",  "payment",
    "agreement", "department", "manager", "colleague", "planning", "expected", "current", "previous", "next"};

void Save(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("The sample file \"" + path + "\" cannot be written.");
}

std::string Sentence(Sequence& random) {
  std::string sentence;
  // Below(13) gives 0 to 12, so a sentence has 6 to 18 words.
  const uint32_t words = 6 + random.Below(13);
  for (uint32_t i = 0; i < words; ++i) {
    std::string word = kWords[random.Below(kWords.size())];
    if (i == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    // About one gap in nine gets a comma, but not the gap before the last word. The position is
    // tested first, so that last gap draws no number from the sequence.
    if (i) sentence += i + 1 < words && random.Below(9) == 0 ? ", " : " ";
    sentence += word;
  }
  return sentence + ".";
}

// The size is a lower limit: whole paragraphs are added until it is reached, and the closing line
// comes on top.
std::string Letter(Sequence& random, size_t size) {
  std::string text = "Dear colleague,\r\n\r\n";
  while (text.size() < size) {
    const uint32_t sentences = 3 + random.Below(5);
    for (uint32_t i = 0; i < sentences; ++i) {
      if (i) text += ' ';
      text += Sentence(random);
    }
    text += "\r\n\r\n";
  }
  return text + "Best regards\r\n";
}

std::string Row(Sequence& random, int index, const char* separator, const char* end) {
  // The longest row has 44 characters of data; with five "</td><td>" separators and the HTML row
  // end that makes 101, so it fits. Longer separators or fields need this checked again.
  char row[160];
  const unsigned quantity = 1 + random.Below(250);
  // Prices are whole cents, from 1.99 to 201.98, so that the total is exact: 3 pieces at 1999
  // cents are 5997, printed as 59.97. The largest total, 250 times 20198 cents, is far within 32
  // bits.
  const unsigned cents = 199 + random.Below(20000);
  // Months follow the row index and start again after twelve rows; days end at 28, so that the
  // date exists in every month.
  std::snprintf(row, sizeof row, "2003-%02u-%02u%sRegion %u%sItem %04u%s%u%s%u.%02u%s%u.%02u%s",
                1 + index % 12, 1 + random.Below(28), separator, 1 + random.Below(8), separator,
                random.Below(5000), separator, quantity, separator, cents / 100, cents % 100, separator,
                quantity * cents / 100, quantity * cents % 100, end);
  return row;
}

std::string Figures(Sequence& random, int rows) {
  std::string text = "Date,Region,Product,Quantity,Unit price,Total\r\n";
  for (int i = 0; i < rows; ++i) text += Row(random, i, ",", "\r\n");
  return text;
}

std::string Page(Sequence& random, int rows) {
  std::string html = "<html>\r\n<head><title>Quarterly report</title></head>\r\n<body>\r\n<h1>Quarterly report</h1>\r\n";
  for (int i = 0; i < 12; ++i) html += "<p>" + Sentence(random) + " " + Sentence(random) + "</p>\r\n";
  html += "<table>\r\n<tr><th>Date</th><th>Region</th><th>Product</th><th>Quantity</th><th>Unit price</th><th>Total</th></tr>\r\n";
  // Row writes only what stands between and after the cells, so the tags that open the row and its
  // first cell are added here.
  for (int i = 0; i < rows; ++i) html += "<tr><td>" + Row(random, i, "</td><td>", "</td></tr>\r\n");
  return html + "</table>\r\n</body>\r\n</html>\r\n";
}

// The lowest byte goes first, as BMP headers need it: 54 in four bytes is 36 00 00 00 in hex.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit picture: colour gradients, a few discs and a little noise, as a
// scanned or rendered image has.
std::string Picture(Sequence& random, int width, int height) {
  // BMP rows must fill a multiple of four bytes and no padding is written here, so the width must
  // be a multiple of four: 320 pixels give 960 bytes.
  const uint32_t rowBytes = static_cast<uint32_t>(width) * 3;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  std::string bmp = "BM";
  // The pixels follow 54 bytes of headers, 14 for the file and 40 for the picture; at 320 by 240
  // the file has 54 + 230400 = 230454 bytes.
  PutLittleEndian(bmp, 54 + pixelBytes, 4);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, 54, 4);
  PutLittleEndian(bmp, 40, 4);
  PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
  // A positive height means that rows are stored from the bottom up, so y = 0 is the lowest line
  // of the picture.
  PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
  PutLittleEndian(bmp, 1, 2);
  PutLittleEndian(bmp, 24, 2);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, pixelBytes, 4);
  PutLittleEndian(bmp, 2835, 4);
  PutLittleEndian(bmp, 2835, 4);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, 0, 4);
  struct Disc {
    int x, y, r;
    uint8_t blue, green, red;
  };
  const std::array discs{Disc{80, 70, 45, 40, 60, 200}, Disc{220, 150, 60, 180, 120, 30},
                         Disc{160, 200, 30, 60, 190, 90}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int blue = 255 * x / width, green = 255 * y / height, red = 128;
      for (const Disc& d : discs) {
        // Comparing squares avoids a square root. The loop does not stop at a hit, so where discs
        // overlap the later one shows.
        if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.r * d.r) {
          blue = d.blue;
          green = d.green;
          red = d.red;
        }
      }
      // One value from -3 to 3 is added to all three colours of a pixel; clamping keeps sums such
      // as 254 + 3 from wrapping round to dark.
      const int noise = static_cast<int>(random.Below(7)) - 3;
      for (int c : {blue, green, red}) bmp += static_cast<char>(std::clamp(c + noise, 0, 255));
    }
  }
  return bmp;
}

// Takes the top byte of each number drawn, which leaves a compressor next to nothing to find, like
// data that is already packed.
std::string Packed(Sequence& random, size_t size) {
  std::string data;
  data.reserve(size);
  while (data.size() < size) data += static_cast<char>(random.Next() >> 24);
  return data;
}

}  // namespace

std::vector<std::string> WriteSampleSet(const std::string& folder) {
  const std::string dir = pravel::AppendBackslash(folder);
  if (!CreateDirectoryA(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    throw std::runtime_error("The folder for the sample set, \"" + dir + "\", cannot be created.");
  Sequence random;
  // A braced list is evaluated from left to right, so the files draw from the sequence in this
  // order; moving an entry changes the contents.
  const std::array<std::pair<const char*, std::string>, 5> files{{
      {"Letter.txt", Letter(random, 150 * 1024)},
      {"Sales figures.csv", Figures(random, 2500)},
      {"Picture.bmp", Picture(random, 320, 240)},
      {"Report.html", Page(random, 600)},
      {"Packed data.bin", Packed(random, 96 * 1024)},
  }};
  std::vector<std::string> paths;
  for (const auto& [name, content] : files) {
    paths.push_back(dir + name);
    Save(paths.back(), content);
  }
  return paths;
}

}  // namespace ostrel::sampler
