#pragma once
// The sampler's table in words: the cells of its window and its CSV report.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sampler/sample_run.h"

namespace ostrel::sampler {

// "1,234,567"
std::string GroupedNumber(uint64_t value);
// The archive's size in per cent of the files' size, "27.4%"; "" when it has
// no meaning.
std::string RatioText(const SampleResult& result, uint64_t originalBytes);
// "12.3 ms", "4.56 s"
std::string TimeText(const SampleResult& result);
// "Best speed", "Best compression", "Best speed and compression" or "".
std::string BestText(const SampleResult& result);
// "1,234 bytes" or "failed"
std::string SizeText(const SampleResult& result);

// Header "Type,Original bytes,Archive bytes,Ratio %,Milliseconds,Best speed,Best compression",
// then one row per type; a type that made no archive has empty size fields.
std::string CsvReport(const std::vector<SampleResult>& results, uint64_t originalBytes);

}  // namespace ostrel::sampler
