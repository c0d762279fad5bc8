// Fuzz target: Base64 and the DES stream cipher of the system's own files.
#include <cstdint>
#include <string>
#include <vector>

#include "Des.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using QUOR::TDES;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // What decodes encodes to a text that decodes to the same bytes.
  const std::vector<uint8_t> bytes = TDES::Base64Decode(text);
  if (TDES::Base64Decode(TDES::Base64Encode(bytes)) != bytes) __builtin_trap();

  TDES des;
  des.SetKey(TDES::kDefaultKeyText);
  des.SDecrypt(text);

  // The stream cipher gives back what it was given.
  const std::vector<uint8_t> plain(data, data + size);
  std::vector<uint8_t> sealed(size + 8);
  des.SetKey(TDES::kDefaultKeyText);
  des.Encrypt(sealed.data(), plain.data(), static_cast<unsigned>(size));
  std::vector<uint8_t> opened(size);
  des.SetKey(TDES::kDefaultKeyText);
  if (des.Decrypt(opened.data(), sealed.data(), static_cast<unsigned>(sealed.size())) != 0 ||
      opened != plain)
    __builtin_trap();

  if (size >= 8) {
    std::vector<uint8_t> out(size - 8);
    des.SetKey(TDES::kDefaultKeyText);
    des.Decrypt(out.data(), data, static_cast<unsigned>(size));
  }
  return 0;
}
