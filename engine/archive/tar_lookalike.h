#pragma once
// Whether an archive's first bytes would pass for a TAR header. Readers that
// tell formats by their bytes (libarchive, and so bsdtar and the archive
// support of Windows 11) take a block whose checksum holds for a TAR, ahead
// of any other format: a ZIP whose first 512 bytes happen to pass lists as a
// TAR of one odd entry.
#include <cstddef>
#include <cstdint>

namespace ostrel {

inline constexpr size_t kTarHeaderSize = 512;

// The checksum test of the TAR readers, taken as widely as any of them takes
// it: the field at offsets 148 to 155 read as an octal number (blanks and
// tabs before it skipped, up to the first byte that is not a digit; blanks
// and NULs alone read as 0), against the sum of the block's bytes with the
// field counted as blanks, unsigned as POSIX says or signed as old tar
// writers summed and libarchive still accepts.
bool PassesTarChecksum(const uint8_t* block);

}  // namespace ostrel
