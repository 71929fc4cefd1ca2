#pragma once

namespace pravel {

// Whether this process can write below HKEY_LOCAL_MACHINE: it creates a probe
// key with full access, writes a value into it and deletes it again. The
// probe runs once per process; its answer is final until the process ends.
// It never raises. No setting depends on it: the pages store the user's own
// key, which needs no rights.
bool IsRegistryWritable();

inline constexpr char kProbeKeyPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved\\TLVN\\Registry";

}  // namespace pravel
