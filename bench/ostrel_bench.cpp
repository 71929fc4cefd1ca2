// ostrel-bench: merges each set of the attachment corpus with our engine and
// with the archivers a user could pick instead, several rounds after a
// warm-up, and writes what it measured (bench/run.sh runs it; docs/benchmark.md).
//   ostrel-bench --corpus DIR --engine OSTREL-MERGE [--rounds N] [--work DIR]
//                [--out DIR] [--name NAME] [--label TEXT]
//                [--wine-run WINE-RUN --windows ARCH=BUILD...] [--send]
//                [--memory MIB] [--files COUNT]
// Writes OUT/NAME.csv and OUT/NAME.md (and OUT/NAME-send.csv with --send).
// --files adds a set of COUNT small files in one folder, made from the many
// set, merged natively and through the DLLs, for what each file costs.
// Times are medians; "x zip -6" is the ratio to zip -6's time in the same
// round (its median), or to zip -6's size. The engine's Windows DLL is timed
// inside its process by bench-dll (Wine's start-up is not counted), as is a
// whole send through the stand-in by bench-send.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/process.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string corpus, engine, work = "/tmp/ostrel-bench", out = "bench/results", name = "results", label;
  std::string wineRun;
  std::vector<std::pair<std::string, std::string>> windows;  // arch, build folder
  int rounds = 7;
  bool send = false;
  int memoryMib = 0;
  int files = 0;
};

struct Set {
  std::string name;
  fs::path dir;
  std::vector<std::string> names;  // file names, sorted
  std::vector<std::string> paths;  // full paths, in that order
  uint64_t bytes = 0;
  std::string windowsList;  // a file of the paths as Windows paths
};

struct Tool {
  std::string name;
  std::string threads;
  bool ours = false;    // its archives are checked by the other tools
  bool inside = false;  // it reports its own times (bench-dll)
  std::function<std::vector<std::string>(const Set&, const std::string& out)> command;
};

struct Sample {
  double wallMs, cpuMs, ratio;
  long peakKb;
};

// Windows path of a Unix one, as Wine's Z: drive reaches it.
std::string Windows(const fs::path& p) {
  std::string s = "Z:" + fs::absolute(p).string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

unsigned UsableCores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown processor";
}

// bench-dll's and bench-send's lines: "key=value key=value".
std::map<std::string, double> Values(const std::string& line) {
  std::map<std::string, double> values;
  std::istringstream in(line);
  for (std::string item; in >> item;) {
    const size_t eq = item.find('=');
    if (eq != std::string::npos) values[item.substr(0, eq)] = std::atof(item.c_str() + eq + 1);
  }
  return values;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

Set LoadSet(const std::string& corpus, const std::string& name, const fs::path& work) {
  Set set;
  set.name = name;
  set.dir = fs::path(corpus) / name;
  for (const auto& e : fs::directory_iterator(set.dir)) {
    if (e.is_regular_file()) set.names.push_back(e.path().filename().string());
  }
  std::sort(set.names.begin(), set.names.end());
  // Two names that differ only in letter case are one file to a recipient on
  // Windows, and the engine refuses to merge them: the later one is left out,
  // for every archiver alike.
  std::set<std::string> keys;
  std::erase_if(set.names, [&](const std::string& n) {
    std::string key = n;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !keys.insert(key).second;
  });
  std::ofstream list(work / (name + ".lst"), std::ios::binary);
  for (const std::string& n : set.names) {
    set.paths.push_back((set.dir / n).string());
    set.bytes += fs::file_size(set.dir / n);
    list << Windows(set.dir / n) << "\r\n";
  }
  set.windowsList = Windows(work / (name + ".lst"));
  return set;
}

std::vector<Tool> Tools(const Options& o) {
  std::vector<Tool> tools;
  auto add = [&](std::string name, std::string threads, bool ours, bool inside, auto command) {
    tools.push_back(Tool{std::move(name), std::move(threads), ours, inside, command});
  };
  auto withFiles = [](std::vector<std::string> args, const Set& s) {
    args.insert(args.end(), s.paths.begin(), s.paths.end());
    return args;
  };
  // zip -6 first: every other time is measured against it in the same round.
  add("zip -6", "1", false, false,
      [=](const Set& s, const std::string& out) { return withFiles({"zip", "-q", "-6", "-j", out}, s); });
  add("zip -9", "1", false, false,
      [=](const Set& s, const std::string& out) { return withFiles({"zip", "-q", "-9", "-j", out}, s); });
  add("7z -mx=5", "all", false, false, [=](const Set& s, const std::string& out) {
    return withFiles({"7z", "a", "-tzip", "-mx=5", "-bd", "-bso0", "-bsp0", out}, s);
  });
  add("7z -mx=5 -mmt=1", "1", false, false, [=](const Set& s, const std::string& out) {
    return withFiles({"7z", "a", "-tzip", "-mx=5", "-mmt=1", "-bd", "-bso0", "-bsp0", out}, s);
  });
  add("bsdtar -a", "1", false, false, [=](const Set& s, const std::string& out) {
    std::vector<std::string> args = {"bsdtar", "-a", "-cf", out, "-C", s.dir.string()};
    args.insert(args.end(), s.names.begin(), s.names.end());
    return args;
  });
  add("copy (cp)", "1", false, false,
      [=](const Set& s, const std::string& out) { return withFiles({"cp", "-t", out}, s); });
  // Wine's floor: opening and reading the files in a Windows process, as the
  // product's DLL does and with as many at once, and nothing else.
  for (const auto& [arch, build] : o.windows) {
    if (arch != "i686") continue;
    add("reading the files (Wine " + arch + ")", "4", false, true, [=, b = build](const Set& s, const std::string&) {
      return std::vector<std::string>{o.wineRun, b, b + "/bin/bench-read.exe", "--rounds", "2", "@" + s.windowsList};
    });
  }
  add("ostrel", "all", true, false,
      [=](const Set& s, const std::string& out) { return withFiles({o.engine, "-q", out}, s); });
  add("ostrel 1 thread", "1", true, false,
      [=](const Set& s, const std::string& out) { return withFiles({o.engine, "-q", "-j", "1", out}, s); });
  // The DLL's time is its second call in the process, as in Outlook, which
  // keeps the engine loaded from one send to the next; the product's 32-bit
  // DLL is also timed on its first call, which starts its workers. The 64-bit
  // one runs with all cores only.
  for (const auto& [arch, build] : o.windows) {
    const struct {
      const char* suffix;
      const char* threads;
      const char* calls;
    } runs[] = {{"", "0", "2"}, {" 1 thread", "1", "2"}, {" first call", "0", "1"}};
    for (const auto& run : runs) {
      if (arch != "i686" && run.suffix[0]) continue;
      add("ostrel DLL " + arch + " (Wine)" + run.suffix, std::strcmp(run.threads, "1") ? "all" : "1", true, true,
          [=, b = build](const Set& s, const std::string& out) {
            return std::vector<std::string>{o.wineRun,
                                            b,
                                            b + "/bin/bench-dll.exe",
                                            "--engine",
                                            Windows(b + "/bin/OstrelAPI.dll"),
                                            "--threads",
                                            run.threads,
                                            "--rounds",
                                            run.calls,
                                            Windows(out),
                                            "@" + s.windowsList};
          });
    }
  }
  return tools;
}

// One run of `tool` on `set`, its times as the tool reports them when it
// times itself inside its process.
Sample RunTool(const Tool& tool, const Set& set, const fs::path& out) {
  const bench::Measured m = bench::Run(tool.command(set, out.string()));
  if (m.exitCode != 0) throw std::runtime_error(tool.name + " failed on " + set.name);
  if (!tool.inside) return Sample{m.wallMs, m.cpuMs, 0, m.peakKb};
  const std::vector<std::string> lines = Lines(m.out);
  if (lines.empty()) throw std::runtime_error(tool.name + " reported nothing");
  const auto v = Values(lines.back());
  return Sample{v.at("wall_ms"), v.at("cpu_ms"), 0, static_cast<long>(v.at("peak_kb"))};
}

// Each of unzip -t, bsdtar (list and extract) and 7z t reads the archive.
std::string CheckArchive(const std::string& archive) {
  std::vector<std::string> failed;
  if (bench::Run({"unzip", "-tq", archive}).exitCode != 0) failed.push_back("unzip -t");
  if (bench::Run({"bsdtar", "-tf", archive}).exitCode != 0 ||
      bench::Run({"sh", "-c", "bsdtar -xOf \"$0\" >/dev/null", archive}).exitCode != 0)
    failed.push_back("bsdtar");
  if (bench::Run({"7z", "t", "-bso0", "-bsp0", archive}).exitCode != 0) failed.push_back("7z t");
  if (failed.empty()) return "pass";
  std::string text = "FAIL:";
  for (const std::string& f : failed) text += " " + f;
  return text;
}

// The plain copy writes a folder of files, the others an archive.
bool IsCopy(const Tool& tool) { return tool.name.rfind("copy", 0) == 0; }

fs::path OutputOf(const fs::path& work, const Tool& tool, size_t index) {
  return work / (std::to_string(index) + (IsCopy(tool) ? "" : ".zip"));
}

uint64_t SizeOf(const fs::path& p) {
  if (fs::is_directory(p)) {
    uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(p)) total += fs::file_size(e.path());
    return total;
  }
  return fs::exists(p) ? fs::file_size(p) : 0;
}

struct Row {
  std::string set, tool, threads, check;
  double wallMs, cpuMs, ratio;
  uint64_t size;
  double sizeRatio;
  long peakKb;
};

std::vector<Row> MeasureSet(const Options& o, const Set& set, const std::vector<Tool>& tools) {
  const fs::path work = fs::path(o.work) / set.name;
  fs::create_directories(work);
  std::vector<std::vector<Sample>> samples(tools.size());
  std::vector<uint64_t> sizes(tools.size());
  for (int round = 0; round <= o.rounds; ++round) {
    double zip6 = 0;
    for (size_t t = 0; t < tools.size(); ++t) {
      const fs::path out = OutputOf(work, tools[t], t);
      fs::remove_all(out);
      if (IsCopy(tools[t])) fs::create_directories(out);
      Sample s = RunTool(tools[t], set, out);
      if (t == 0) zip6 = s.wallMs;
      s.ratio = s.wallMs / zip6;
      sizes[t] = SizeOf(out);
      if (round > 0) samples[t].push_back(s);  // round 0 warms the caches up
    }
  }
  std::vector<Row> rows;
  for (size_t t = 0; t < tools.size(); ++t) {
    auto median = [&](auto field) {
      std::vector<double> v;
      for (const Sample& s : samples[t]) v.push_back(field(s));
      return Median(v);
    };
    const fs::path out = OutputOf(work, tools[t], t);
    rows.push_back(Row{set.name, tools[t].name, tools[t].threads, tools[t].ours ? CheckArchive(out.string()) : "",
                       median([](const Sample& s) { return s.wallMs; }),
                       median([](const Sample& s) { return s.cpuMs; }),
                       median([](const Sample& s) { return s.ratio; }), sizes[t],
                       static_cast<double>(sizes[t]) / static_cast<double>(sizes[0]),
                       static_cast<long>(median([](const Sample& s) { return static_cast<double>(s.peakKb); }))});
    std::fprintf(stderr, "  %-6s %-34s %9.1f ms  x%.3f  size x%.4f  %s\n", set.name.c_str(), tools[t].name.c_str(),
                 rows.back().wallMs, rows.back().ratio, rows.back().sizeRatio, rows.back().check.c_str());
  }
  return rows;
}

// COUNT small files in one folder, each the head of one of the many set's
// files (256 bytes to 4 KiB of it), named by a number and that file's
// extension: names that short let the native run take all of them as
// arguments.
Set MakeFileCountSet(const Options& o, const Set& many) {
  const std::string name = "files-" + std::to_string(o.files);
  const fs::path dir = fs::path(o.work) / name;
  fs::create_directories(dir);
  std::vector<std::string> heads;
  for (const std::string& p : many.paths) {
    std::ifstream in(p, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    heads.push_back(std::move(head));
  }
  for (int i = 0; i < o.files; ++i) {
    const size_t from = static_cast<size_t>(i) % heads.size();
    char number[16];
    std::snprintf(number, sizeof number, "%05d", i);
    std::ofstream out(dir / (number + fs::path(many.names[from]).extension().string()), std::ios::binary);
    out << heads[from].substr(0, 256 + static_cast<size_t>(i) * 37 % 3841);
  }
  return LoadSet(o.work, name, o.work);
}

// The set of many files with our engine only: natively and through each DLL
// on all cores, beside Wine's floor of only reading them. A round takes
// seconds to minutes: at most 3 rounds, and no warm-up beyond the DLL's first
// call in its process.
std::vector<Row> MeasureFileCount(const Options& o, const Set& set, const std::vector<Tool>& tools) {
  // Natively the names go relative to their folder: that many full paths
  // would pass the command line's limit.
  const Tool native{"ostrel", "all", true, false, [=](const Set& s, const std::string& out) {
                      return std::vector<std::string>{"sh", "-c", "cd \"$1\" && exec \"$0\" -q \"$2\" *", o.engine,
                                                      s.dir.string(), fs::absolute(out).string()};
                    }};
  std::vector<Tool> chosen = {native};
  for (const Tool& t : tools) {
    if (t.name.rfind("reading", 0) == 0 || t.name == "ostrel DLL i686 (Wine)" || t.name == "ostrel DLL x86_64 (Wine)")
      chosen.push_back(t);
  }
  const fs::path work = fs::path(o.work) / (set.name + "-out");
  fs::create_directories(work);
  std::vector<Row> rows;
  for (size_t t = 0; t < chosen.size(); ++t) {
    const fs::path out = work / (std::to_string(t) + ".zip");
    std::vector<Sample> samples;
    for (int round = 0; round < std::min(o.rounds, 3); ++round) {
      fs::remove_all(out);
      samples.push_back(RunTool(chosen[t], set, out));
    }
    auto median = [&](auto field) {
      std::vector<double> v;
      for (const Sample& s : samples) v.push_back(field(s));
      return Median(v);
    };
    rows.push_back(Row{set.name, chosen[t].name, chosen[t].threads, chosen[t].ours ? CheckArchive(out.string()) : "",
                       median([](const Sample& s) { return s.wallMs; }),
                       median([](const Sample& s) { return s.cpuMs; }), 0, SizeOf(out), 0,
                       static_cast<long>(median([](const Sample& s) { return static_cast<double>(s.peakKb); }))});
    std::fprintf(stderr, "  %-12s %-34s %9.1f ms  %s\n", set.name.c_str(), chosen[t].name.c_str(),
                 rows.back().wallMs, rows.back().check.c_str());
  }
  return rows;
}

// One large file made of the large set over and over, for the memory bound.
std::vector<Row> MeasureMemory(const Options& o, const Set& large) {
  const fs::path work = fs::path(o.work) / "memory";
  fs::create_directories(work);
  const fs::path big = work / "big.bin";
  {
    std::ofstream out(big, std::ios::binary);
    const uint64_t want = static_cast<uint64_t>(o.memoryMib) << 20;
    for (uint64_t written = 0; written < want;) {
      for (const std::string& p : large.paths) {
        std::ifstream in(p, std::ios::binary);
        out << in.rdbuf();
        written += fs::file_size(p);
      }
    }
  }
  const uint64_t bytes = fs::file_size(big);
  std::vector<Row> rows;
  for (const char* threads : {"all", "1"}) {
    std::vector<std::string> args = {o.engine, "-q"};
    if (!std::strcmp(threads, "1")) args.insert(args.end(), {"-j", "1"});
    args.insert(args.end(), {(work / "big.zip").string(), big.string()});
    const bench::Measured m = bench::Run(args);
    if (m.exitCode != 0) throw std::runtime_error("ostrel failed on the large file");
    rows.push_back(Row{"one file of " + std::to_string(bytes >> 20) + " MiB",
                       std::string("ostrel") + (std::strcmp(threads, "1") ? "" : " 1 thread"), threads, "",
                       m.wallMs, m.cpuMs, 0, SizeOf(work / "big.zip"), 0, m.peakKb});
  }
  fs::remove_all(work);
  return rows;
}

struct SendRow {
  std::string set, attachments;
  double sendMs, engineMs, copyMs;
};

std::vector<SendRow> MeasureSends(const Options& o, const std::vector<Set>& sets) {
  const auto& [arch, build] = o.windows.front();
  std::vector<SendRow> rows;
  for (const Set& set : sets) {
    for (bool linked : {false, true}) {
      std::vector<std::string> args = {o.wineRun, build, build + "/bin/bench-send.exe", "--rounds",
                                       std::to_string(o.rounds + 1), "@" + set.windowsList};
      if (linked) args.insert(args.begin() + 3, "--linked");
      const bench::Measured m = bench::Run(args);
      const std::vector<std::string> lines = Lines(m.out);
      if (m.exitCode != 0 || lines.size() < 2) throw std::runtime_error("bench-send failed on " + set.name);
      std::vector<double> send, engine, copy;
      for (size_t i = 1; i < lines.size(); ++i) {  // the first round starts the engine's workers
        const auto v = Values(lines[i]);
        send.push_back(v.at("send_ms"));
        engine.push_back(v.at("engine_ms"));
        copy.push_back(v.at("copy_ms"));
      }
      rows.push_back(SendRow{set.name, linked ? "linked to files (PathName)" : "held by the item (SaveAsFile)",
                             Median(send), Median(engine), Median(copy)});
      std::fprintf(stderr, "  send %-6s %-32s %8.1f ms, engine %8.1f ms, copy %8.1f ms\n", set.name.c_str(),
                   rows.back().attachments.c_str(), rows.back().sendMs, rows.back().engineMs, rows.back().copyMs);
    }
  }
  return rows;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

void Write(const Options& o, const std::vector<Set>& sets, const std::vector<Row>& rows, const Set* counted,
           const std::vector<Row>& countedRows, const std::vector<Row>& memory, const std::vector<SendRow>& sends) {
  fs::create_directories(o.out);
  const std::string cores = std::to_string(UsableCores());
  const std::string label = o.label.empty() ? cores + " cores" : o.label;
  {
    std::ofstream csv(fs::path(o.out) / (o.name + ".csv"));
    csv << "cores,set,tool,threads,wall_ms,cpu_ms,time_vs_zip6,size_bytes,size_vs_zip6,peak_kb,archive_check\n";
    for (const Row& r : rows) {
      char line[512];
      std::snprintf(line, sizeof line, "%s,%s,\"%s\",%s,%.1f,%.1f,%.3f,%llu,%.4f,%ld,%s\n", cores.c_str(),
                    r.set.c_str(), r.tool.c_str(), r.threads.c_str(), r.wallMs, r.cpuMs, r.ratio,
                    static_cast<unsigned long long>(r.size), r.sizeRatio, r.peakKb, r.check.c_str());
      csv << line;
    }
    // Without zip -6 on that set, no multiples of its.
    for (const Row& r : countedRows) {
      char line[512];
      std::snprintf(line, sizeof line, "%s,%s,\"%s\",%s,%.1f,%.1f,,%llu,,%ld,%s\n", cores.c_str(), r.set.c_str(),
                    r.tool.c_str(), r.threads.c_str(), r.wallMs, r.cpuMs, static_cast<unsigned long long>(r.size),
                    r.peakKb, r.check.c_str());
      csv << line;
    }
  }
  std::ofstream md(fs::path(o.out) / (o.name + ".md"));
  md << "Measured " << Today() << " on " << label << " (" << CpuModel() << "), " << o.rounds
     << " rounds after a warm-up; medians. Time and size as multiples of zip -6 in the same round; the DLL's times "
        "are taken inside its process (Wine's start-up not counted), on its second call unless the row says first; "
        "peak is the largest resident set (for the DLL: its growth during the call).\n\n";
  for (const Set& set : sets) {
    char head[160];
    std::snprintf(head, sizeof head, "**%s** (%zu files, %.1f MB)\n\n", set.name.c_str(), set.names.size(),
                  set.bytes / 1e6);
    md << head;
    md << "| tool | threads | time ms | CPU ms | time x zip -6 | size x zip -6 | peak MiB | unzip -t, bsdtar, 7z t |\n";
    md << "|---|---|---:|---:|---:|---:|---:|---|\n";
    for (const Row& r : rows) {
      if (r.set != set.name) continue;
      char line[320];
      // Reading the files writes nothing, and its memory is not measured.
      char size[32] = "", peak[32] = "";
      if (r.size) {
        std::snprintf(size, sizeof size, "%.4f", r.sizeRatio);
        std::snprintf(peak, sizeof peak, "%.1f", r.peakKb / 1024.0);
      }
      std::snprintf(line, sizeof line, "| %s | %s | %.1f | %.1f | %.3f | %s | %s | %s |\n", r.tool.c_str(),
                    r.threads.c_str(), r.wallMs, r.cpuMs, r.ratio, size, peak, r.check.empty() ? "" : r.check.c_str());
      md << line;
    }
    md << "\n";
  }
  if (counted) {
    char head[200];
    std::snprintf(head, sizeof head, "**%s** (%zu files in one folder, %.1f MB; %d rounds, without a warm-up)\n\n",
                  counted->name.c_str(), counted->names.size(), counted->bytes / 1e6, std::min(o.rounds, 3));
    md << head;
    md << "| tool | threads | time ms | CPU ms | peak MiB | unzip -t, bsdtar, 7z t |\n|---|---|---:|---:|---:|---|\n";
    for (const Row& r : countedRows) {
      char line[320];
      char peak[32] = "";
      if (r.size) std::snprintf(peak, sizeof peak, "%.1f", r.peakKb / 1024.0);
      std::snprintf(line, sizeof line, "| %s | %s | %.1f | %.1f | %s | %s |\n", r.tool.c_str(), r.threads.c_str(),
                    r.wallMs, r.cpuMs, peak, r.check.c_str());
      md << line;
    }
    md << "\n";
  }
  for (const Row& r : memory) {
    char line[256];
    std::snprintf(line, sizeof line, "Peak memory, %s: %s %.1f MiB (%.0f ms)\n\n", r.set.c_str(), r.tool.c_str(),
                  r.peakKb / 1024.0, r.wallMs);
    md << line;
  }
  if (!sends.empty()) {
    std::ofstream csv(fs::path(o.out) / (o.name + "-send.csv"));
    csv << "cores,set,attachments,send_ms,engine_ms,copy_ms\n";
    md << "A whole send through the stand-in (" << o.windows.front().first
       << " build under Wine, ZIP with the note): from ItemSend to its return, against the engine alone on the same "
          "files and against copying them.\n\n";
    md << "| set | attachments | send ms | engine alone ms | copying the files ms |\n|---|---|---:|---:|---:|\n";
    for (const SendRow& r : sends) {
      char line[256];
      std::snprintf(line, sizeof line, "%s,%s,\"%s\",%.1f,%.1f,%.1f\n", cores.c_str(), r.set.c_str(),
                    r.attachments.c_str(), r.sendMs, r.engineMs, r.copyMs);
      csv << line;
      std::snprintf(line, sizeof line, "| %s | %s | %.1f | %.1f | %.1f |\n", r.set.c_str(), r.attachments.c_str(),
                    r.sendMs, r.engineMs, r.copyMs);
      md << line;
    }
  }
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--corpus") {
      o.corpus = next();
    } else if (a == "--engine") {
      o.engine = next();
    } else if (a == "--rounds") {
      o.rounds = std::max(1, std::atoi(next().c_str()));
    } else if (a == "--work") {
      o.work = next();
    } else if (a == "--out") {
      o.out = next();
    } else if (a == "--name") {
      o.name = next();
    } else if (a == "--label") {
      o.label = next();
    } else if (a == "--wine-run") {
      o.wineRun = next();
    } else if (a == "--windows") {
      const std::string v = next();
      const size_t eq = v.find('=');
      if (eq == std::string::npos) throw std::runtime_error("--windows ARCH=BUILD");
      o.windows.emplace_back(v.substr(0, eq), fs::absolute(v.substr(eq + 1)).string());
    } else if (a == "--send") {
      o.send = true;
    } else if (a == "--memory") {
      o.memoryMib = std::atoi(next().c_str());
    } else if (a == "--files") {
      o.files = std::max(0, std::atoi(next().c_str()));
    } else {
      throw std::runtime_error("unknown argument " + a);
    }
  }
  if (o.corpus.empty() || o.engine.empty()) throw std::runtime_error("--corpus and --engine are needed");
  if (!o.windows.empty() && o.wineRun.empty()) throw std::runtime_error("--windows needs --wine-run");
  o.engine = fs::absolute(o.engine).string();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    if (!fs::is_directory(fs::path(o.corpus) / "small")) {
      std::fprintf(stderr, "ostrel-bench: no corpus at %s: nothing to measure\n", o.corpus.c_str());
      return 77;
    }
    fs::create_directories(o.work);
    std::vector<Set> sets;
    for (const char* name : {"small", "large", "many"}) sets.push_back(LoadSet(o.corpus, name, o.work));
    const std::vector<Tool> tools = Tools(o);
    std::vector<Row> rows;
    for (const Set& set : sets) {
      const std::vector<Row> r = MeasureSet(o, set, tools);
      rows.insert(rows.end(), r.begin(), r.end());
    }
    std::optional<Set> counted;
    std::vector<Row> countedRows;
    if (o.files > 0) {
      counted = MakeFileCountSet(o, sets[2]);
      countedRows = MeasureFileCount(o, *counted, tools);
    }
    const std::vector<Row> memory = o.memoryMib > 0 ? MeasureMemory(o, sets[1]) : std::vector<Row>{};
    const std::vector<SendRow> sends = o.send && !o.windows.empty() ? MeasureSends(o, sets) : std::vector<SendRow>{};
    Write(o, sets, rows, counted ? &*counted : nullptr, countedRows, memory, sends);
    fs::remove_all(o.work);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrel-bench: %s\n", e.what());
    return 1;
  }
}
