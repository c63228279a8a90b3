// Fuzz target of the binary record reader and of the skill-file record on top of it. Whatever the bytes, the
// reader returns a document or throws FormatError; a document it returns can be written, and what is written
// reads back and writes again to the same bytes.
//
//   cmake -S . -B build-fuzz -G Ninja -DSB_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
//         -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address
//   cmake --build build-fuzz --target nrbf_fuzz
//   build-fuzz/nrbf_fuzz -max_total_time=300 tests/fuzz/nrbf_seeds
#include <cstdlib>

#include "platform/Nrbf.hpp"
#include "progress/PlayerData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  sb::Nrbf::Document doc;
  bool read = false;
  try {
    doc = sb::Nrbf::Read(bytes);
    read = true;
  } catch (const sb::Nrbf::FormatError&) {
  }
  if (read) {
    const std::vector<uint8_t> once = sb::Nrbf::Write(doc);
    const std::vector<uint8_t> twice = sb::Nrbf::Write(sb::Nrbf::Read(once));
    if (once != twice) std::abort();
  }
  try {
    PlayerData d = PlayerData::FromBytes(bytes);
    if (PlayerData::FromBytes(d.ToBytes()).rank.cells != d.rank.cells) std::abort();
  } catch (const sb::Nrbf::FormatError&) {
  }
  return 0;
}
