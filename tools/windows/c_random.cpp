// The C library's rand() and srand() for the Windows edition, giving the numbers of the GNU C
// library the desktop edition runs on. libsidplayfp's mixer dithers every sample with rand(), and
// msvcrt's generator differs from glibc's and keeps its state per thread (the audio thread would
// start from seed 1 whatever the SID player seeded): with this one both editions play the SID
// tune sample for sample alike. One state for the whole process, behind a lock, as in glibc.
//
// The generator: an additive lagged Fibonacci sequence r[i] = r[i-3] + r[i-31] (mod 2^32), its
// first 34 words from the seed by the "minimal standard" multiplier 16807 mod 2^31 - 1, the first
// 310 results dropped; rand() gives r[i] >> 1.
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int LAG_LONG = 31;
constexpr int LAG_SHORT = 3;
constexpr int DROPPED = 310;

struct Generator {
    uint32_t words[LAG_LONG];  // the last 31 words, a ring
    int next = 0;              // index of r[i-31], where r[i] goes

    void seed(unsigned value) {
        int32_t word = value == 0 ? 1 : static_cast<int32_t>(value);
        uint32_t start[LAG_LONG + LAG_SHORT];
        start[0] = static_cast<uint32_t>(word);
        for (int i = 1; i < LAG_LONG; ++i) {
            // 16807 * word mod (2^31 - 1) without overflow, as the seeding has always done it.
            const int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            start[i] = static_cast<uint32_t>(word);
        }
        for (int i = LAG_LONG; i < LAG_LONG + LAG_SHORT; ++i) start[i] = start[i - LAG_LONG];
        for (int i = 0; i < LAG_LONG; ++i) words[i] = start[i + LAG_SHORT];
        next = 0;
        for (int i = 0; i < DROPPED; ++i) step();
    }

    uint32_t step() {
        const uint32_t value = words[next] + words[(next + LAG_LONG - LAG_SHORT) % LAG_LONG];
        words[next] = value;
        next = (next + 1) % LAG_LONG;
        return value;
    }

    Generator() { seed(1); }
};

std::mutex lock;
Generator generator;

}  // namespace

extern "C" int rand(void) {
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(generator.step() >> 1);
}

extern "C" void srand(unsigned seed) {
    std::lock_guard<std::mutex> hold(lock);
    generator.seed(seed);
}
