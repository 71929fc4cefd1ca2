/*
 * Turns measured results into text in two forms: cells for people, with grouped digits and units,
 * and CSV rows with bare numbers that a program can read. Both take the ratio from the same
 * calculation with one decimal, so they agree. Nothing here measures or changes a result.
 */
#include "engine/sampler/report.h"

#include <cstdio>

namespace ostrel::sampler {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double Ratio(const SampleResult& result, uint64_t originalBytes) {
  // 274 archive bytes from 1000 original bytes give 27.4, and an archive larger than its files
  // gives more than 100. Callers must rule out zero original bytes first.
  return static_cast<double>(result.archiveBytes) * 100.0 / static_cast<double>(originalBytes);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside a quoted field is doubled, so a"b is written as "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string GroupedNumber(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 gets one at i = 1 (six left) and at i = 4 (three left). Testing i first keeps 123456
    // from starting with a comma.
    if (i && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string RatioText(const SampleResult& result, uint64_t originalBytes) {
  if (!result.made || !originalBytes) return {};
  return Fixed(Ratio(result, originalBytes), 1) + "%";
}

std::string TimeText(const SampleResult& result) {
  if (result.milliseconds >= 1000) return Fixed(result.milliseconds / 1000, 2) + " s";
  return Fixed(result.milliseconds, 1) + " ms";
}

std::string BestText(const SampleResult& result) {
  if (result.bestSpeed && result.bestCompression) return "Best speed and compression";
  if (result.bestSpeed) return "Best speed";
  if (result.bestCompression) return "Best compression";
  return {};
}

std::string SizeText(const SampleResult& result) {
  return result.made ? GroupedNumber(result.archiveBytes) + " bytes" : "failed";
}

std::string CsvReport(const std::vector<SampleResult>& results, uint64_t originalBytes) {
  std::string csv = "Type,Original bytes,Archive bytes,Ratio %,Milliseconds,Best speed,Best compression\r\n";
  for (const SampleResult& r : results) {
    csv += CsvField(r.type) + "," + std::to_string(originalBytes) + ",";
    if (r.made) {
      csv += std::to_string(r.archiveBytes) + "," + (originalBytes ? Fixed(Ratio(r, originalBytes), 1) : "") + "," +
             Fixed(r.milliseconds, 1);
    } else {
      // Two commas make three empty fields, as the line below adds the comma that ends the third;
      // the row keeps its seven columns.
      csv += ",,";
    }
    csv += std::string(",") + (r.bestSpeed ? "yes" : "no") + "," + (r.bestCompression ? "yes" : "no") + "\r\n";
  }
  return csv;
}

}  // namespace ostrel::sampler
