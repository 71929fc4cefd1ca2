// OstrelDLLStub.exe "<engine path>" sample [--report FILE] [FILE...]
#include <windows.h>

#include <string>
#include <vector>

#include "engine/sampler/sampler_program.h"

int main(int argc, char** argv) {
  // The engine is loaded by its full path; nothing it needs may come from
  // whatever folder the sampler was started in.
  SetDllDirectoryA("");
  return ostrel::sampler::RunSampler(std::vector<std::string>(argv + 1, argv + argc));
}
