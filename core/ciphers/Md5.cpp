// The RFC 1321 reference algorithm.
#include <cstring>

#include "QNutil.h"

namespace MD5 {
namespace {

// One 0x80 byte; the other 63 are zero.
constexpr uint8_t kPadding[64] = {0x80};

// F picks bits of y where x is set and of z elsewhere; G does the same with z choosing between x
// and y.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// n must be 1 to 31; the shifts in kSteps run from 4 to 23.
constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

using RoundFunction = uint32_t (*)(uint32_t, uint32_t, uint32_t);

// One step: a = b + ((a + f(b, c, d) + x + ac) <<< s).
void Step(RoundFunction f, uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s,
          uint32_t ac) {
  a += f(b, c, d) + x + ac;
  a = RotateLeft(a, s) + b;
}

// Per step of the 64: the message word index, the shift and the sine constant.
struct StepParams {
  uint8_t word;
  uint8_t shift;
  uint32_t constant;
};

// Sixteen entries per round; Transform picks the round function as step / 16.
constexpr StepParams kSteps[64] = {
    {0, 7, 0xd76aa478},  {1, 12, 0xe8c7b756},  {2, 17, 0x242070db},  {3, 22, 0xc1bdceee},
    {4, 7, 0xf57c0faf},  {5, 12, 0x4787c62a},  {6, 17, 0xa8304613},  {7, 22, 0xfd469501},
    {8, 7, 0x698098d8},  {9, 12, 0x8b44f7af},  {10, 17, 0xffff5bb1}, {11, 22, 0x895cd7be},
    {12, 7, 0x6b901122}, {13, 12, 0xfd987193}, {14, 17, 0xa679438e}, {15, 22, 0x49b40821},
    {1, 5, 0xf61e2562},  {6, 9, 0xc040b340},   {11, 14, 0x265e5a51}, {0, 20, 0xe9b6c7aa},
    {5, 5, 0xd62f105d},  {10, 9, 0x02441453},  {15, 14, 0xd8a1e681}, {4, 20, 0xe7d3fbc8},
    {9, 5, 0x21e1cde6},  {14, 9, 0xc33707d6},  {3, 14, 0xf4d50d87},  {8, 20, 0x455a14ed},
    {13, 5, 0xa9e3e905}, {2, 9, 0xfcefa3f8},   {7, 14, 0x676f02d9},  {12, 20, 0x8d2a4c8a},
    {5, 4, 0xfffa3942},  {8, 11, 0x8771f681},  {11, 16, 0x6d9d6122}, {14, 23, 0xfde5380c},
    {1, 4, 0xa4beea44},  {4, 11, 0x4bdecfa9},  {7, 16, 0xf6bb4b60},  {10, 23, 0xbebfbc70},
    {13, 4, 0x289b7ec6}, {0, 11, 0xeaa127fa},  {3, 16, 0xd4ef3085},  {6, 23, 0x04881d05},
    {9, 4, 0xd9d4d039},  {12, 11, 0xe6db99e5}, {15, 16, 0x1fa27cf8}, {2, 23, 0xc4ac5665},
    {0, 6, 0xf4292244},  {7, 10, 0x432aff97},  {14, 15, 0xab9423a7}, {5, 21, 0xfc93a039},
    {12, 6, 0x655b59c3}, {3, 10, 0x8f0ccc92},  {10, 15, 0xffeff47d}, {1, 21, 0x85845dd1},
    {8, 6, 0x6fa87e4f},  {15, 10, 0xfe2ce6e0}, {6, 15, 0xa3014314},  {13, 21, 0x4e0811a1},
    {4, 6, 0xf7537e82},  {11, 10, 0xbd3af235}, {2, 15, 0x2ad7d2bb},  {9, 21, 0xeb86d391}};

constexpr RoundFunction kRounds[4] = {F, G, H, I};

void Decode(uint32_t* output, const uint8_t* input, unsigned len) {
  // Little-endian words; len must be a multiple of 4.
  for (unsigned i = 0, j = 0; j < len; ++i, j += 4)
    output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                (static_cast<uint32_t>(input[j + 2]) << 16) |
                (static_cast<uint32_t>(input[j + 3]) << 24);
}

void Encode(uint8_t* output, const uint32_t* input, unsigned len) {
  for (unsigned i = 0, j = 0; j < len; ++i, j += 4)
    for (unsigned b = 0; b < 4; ++b) output[j + b] = static_cast<uint8_t>(input[i] >> (8 * b));
}

void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  Decode(x, block, 64);
  uint32_t v[4] = {state[0], state[1], state[2], state[3]};
  for (int n = 0; n < 64; ++n) {
    // The roles of a, b, c, d rotate by one word at every step.
    const int a = (64 - n) % 4;
    const StepParams& p = kSteps[n];
    Step(kRounds[n / 16], v[a], v[(a + 1) % 4], v[(a + 2) % 4], v[(a + 3) % 4], x[p.word], p.shift,
         p.constant);
  }
  // The block's result is added to the chaining state, not stored in it.
  for (int i = 0; i < 4; ++i) state[i] += v[i];
}

}  // namespace

void MD5Init(MD5_CTX* context) {
  // count holds the bit length so far as a 64-bit number in two words, low first.
  context->count[0] = context->count[1] = 0;
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
}

void MD5Update(MD5_CTX* context, const uint8_t* input, unsigned int inputLen) {
  // Bytes already buffered: the bit count divided by 8, modulo 64.
  unsigned index = (context->count[0] >> 3) & 0x3F;
  // An unsigned wrap of the low word carries into the high word; the next line adds the bits of
  // inputLen << 3 lost above 32.
  if ((context->count[0] += inputLen << 3) < (inputLen << 3)) context->count[1]++;
  context->count[1] += inputLen >> 29;
  const unsigned partLen = 64 - index;
  unsigned i = 0;
  if (inputLen >= partLen) {
    std::memcpy(&context->buffer[index], input, partLen);
    Transform(context->state, context->buffer);
    // Whole blocks are hashed straight from input: with 10 bytes buffered and 100 new, 54 complete
    // the buffer, no further block fits, and 46 stay buffered.
    for (i = partLen; i + 63 < inputLen; i += 64) Transform(context->state, &input[i]);
    index = 0;
  }
  if (inputLen > i) std::memcpy(&context->buffer[index], &input[i], inputLen - i);
}

void MD5Final(uint8_t digest[16], MD5_CTX* context) {
  uint8_t bits[8];
  // The length is captured before padding changes the count.
  Encode(bits, context->count, 8);
  const unsigned index = (context->count[0] >> 3) & 0x3f;
  // Padding brings the length to 56 modulo 64, leaving 8 bytes for the length: index 56 needs 64
  // bytes.
  const unsigned padLen = (index < 56) ? (56 - index) : (120 - index);
  MD5Update(context, kPadding, padLen);
  MD5Update(context, bits, 8);
  Encode(digest, context->state, 16);
  // The context is wiped; MD5Init must run before it is used again.
  std::memset(context, 0, sizeof(*context));
}

}  // namespace MD5
