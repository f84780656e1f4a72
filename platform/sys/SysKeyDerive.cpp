// Key derivation for stored secrets, on the Nettle library's PBKDF2 and SHA-256.
#include "Sys.h"

#include <nettle/pbkdf2.h>

#include <vector>

std::string sysDeriveKeySHA256(const std::string& secret, const std::string& salt, unsigned nRounds,
                               size_t nBytes) {
  std::vector<uint8_t> out(nBytes);
  pbkdf2_hmac_sha256(secret.size(), reinterpret_cast<const uint8_t*>(secret.data()), nRounds ? nRounds : 1,
                     salt.size(), reinterpret_cast<const uint8_t*>(salt.data()), nBytes, out.data());
  return std::string(out.begin(), out.end());
}
