/*
 * Walks an XM module from front to back and passes each bad field to the fail callback, with its
 * byte offset and a message. Song settings and the order table are read at fixed offsets. A
 * running offset then steps over the patterns and through the instruments and their samples. No
 * read is checked against the vector's size, so the module's layout must have been verified
 * beforehand. A failed check doesn't stop the walk, because the offset moves only by stored sizes
 * and counts, not by the fields under test.
 */
#include "module_fields.h"

namespace {

uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is cast before its shift because a value of 128 or more shifted by 24 would not
    // fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Offsets from the start of the file. The stored header size is itself at byte 60 and counts from
// there, so the patterns begin at 60 plus that size.
constexpr size_t HEADER_START = 60, SPEED = 76, TEMPO = 78, ORDERS = 80;
constexpr uint32_t ENVELOPE_POINTS = 12, SAMPLE_VOLUME_MAX = 64;
constexpr uint8_t PACKED_SAMPLE_MARK = 0xAD;  // the reserved byte of a 4-bit packed sample

// An instrument's envelope (volume or panning) as its header holds it: the point count, the
// sustain and loop points and the flags (bit 0 on, bit 1 sustain, bit 2 loop).
void checkEnvelope(const std::vector<uint8_t>& b, size_t instrument, const std::string& name, const char* which,
                   size_t count, size_t sustain, size_t loopStart, size_t loopEnd, size_t flags,
                   const std::function<void(size_t, const std::string&)>& fail) {
    const uint32_t on = b[instrument + flags];
    if ((on & 1) == 0) return;
    const uint32_t points = b[instrument + count];
    const std::string what = name + "'s " + which + " envelope";
    if (points < 1 || points > ENVELOPE_POINTS) {
        fail(instrument + count, what + " is on with " + std::to_string(points) + " points: 1 to " +
                                     std::to_string(ENVELOPE_POINTS) + " are allowed");
        // Without a valid point count, the sustain and loop checks below would have nothing sound
        // to compare with.
        return;
    }
    // Points are numbered from 0, so with 6 points the last valid sustain point is 5.
    if ((on & 2) && b[instrument + sustain] >= points)
        fail(instrument + sustain, what + "'s sustain point " + std::to_string(b[instrument + sustain]) +
                                       " is not one of its " + std::to_string(points) + " points");
    // A loop may start and end on the same point. With 6 points, a loop from 4 to 6 is reported
    // because 6 is not below 6.
    if ((on & 4) && (b[instrument + loopStart] >= points || b[instrument + loopEnd] >= points ||
                     b[instrument + loopStart] > b[instrument + loopEnd]))
        fail(instrument + loopStart, what + "'s loop from point " + std::to_string(b[instrument + loopStart]) + " to " +
                                         std::to_string(b[instrument + loopEnd]) + " is not within its " +
                                         std::to_string(points) + " points");
}

}  // namespace

void checkModuleFields(const std::vector<uint8_t>& b, const std::function<void(size_t, const std::string&)>& fail) {
    const uint32_t headerSize = le32(b, HEADER_START), songLength = le16(b, 64), patterns = le16(b, 70),
                   instruments = le16(b, 72), speed = le16(b, SPEED), tempo = le16(b, TEMPO);
    if (speed < MODULE_MIN_SPEED || speed > MODULE_MAX_SPEED)
        fail(SPEED, "default speed " + std::to_string(speed) + " ticks a row: the players take " +
                        std::to_string(MODULE_MIN_SPEED) + " to " + std::to_string(MODULE_MAX_SPEED));
    if (tempo < MODULE_MIN_TEMPO || tempo > MODULE_MAX_TEMPO)
        fail(TEMPO, "default tempo " + std::to_string(tempo) + " BPM: the players take " +
                        std::to_string(MODULE_MIN_TEMPO) + " to " + std::to_string(MODULE_MAX_TEMPO));
    for (uint32_t i = 0; i < songLength; ++i) {
        // With no patterns every order fails here, since no byte is below 0.
        if (b[ORDERS + i] < patterns) continue;
        fail(ORDERS + i, "order " + std::to_string(i) + " plays pattern " + std::to_string(b[ORDERS + i]) + ", but " +
                             (patterns == 0   ? std::string("the module has no patterns")
                              : patterns == 1 ? std::string("the module has only pattern 0")
                                              : "the patterns are 0 to " + std::to_string(patterns - 1)));
        break;  // one message for the table: a shifted table would give one for every order
    }

    // Past the patterns (their sizes are known to hold), to the instruments.
    size_t at = HEADER_START + headerSize;
    // Each step adds the pattern's header length and its packed data size: 9 and 256 move the
    // offset by 265.
    for (uint32_t p = 0; p < patterns; ++p) at += le32(b, at) + le16(b, at + 7);
    for (uint32_t i = 1; i <= instruments; ++i) {
        const std::string name = "instrument " + std::to_string(i);
        const uint32_t length = le32(b, at), samples = le16(b, at + 27);
        // An instrument without samples may have a header too short to hold envelopes, so those
        // offsets could fall in the data after it.
        if (samples > 0) {
            // The envelopes follow the 33 header bytes, the sample map and the 48 points of each.
            checkEnvelope(b, at, name, "volume", 225, 227, 228, 229, 233, fail);
            checkEnvelope(b, at, name, "panning", 226, 230, 231, 232, 234, fail);
        }
        at += length;
        // An instrument's sample headers, 40 bytes each, all come before its sample data. The
        // sizes are summed here and skipped together after the loop.
        size_t data = 0;
        for (uint32_t k = 0; k < samples; ++k, at += 40) {
            const std::string sample = name + "'s sample " + std::to_string(k + 1);
            const uint32_t bytes = le32(b, at), loopStart = le32(b, at + 4), loopLength = le32(b, at + 8);
            const uint32_t volume = b[at + 12], type = b[at + 14];
            data += bytes;
            if (volume > SAMPLE_VOLUME_MAX)
                fail(at + 12, sample + " has volume " + std::to_string(volume) + ": 0 to " +
                                  std::to_string(SAMPLE_VOLUME_MAX) + " are allowed");
            if ((type & 3) == 3) fail(at + 14, sample + "'s loop type is 3: 0 (none), 1 (forward) or 2 (ping-pong)");
            if (b[at + 17] == PACKED_SAMPLE_MARK)
                fail(at + 17, sample + " is marked as 4-bit packed ($AD); the data must be plain 8- or 16-bit deltas");
            // Subtracting avoids the 32-bit wrap that adding start and length could cause, and
            // testing the start first keeps the subtraction from going below zero. For 1000 bytes,
            // a loop from 900 of length 200 is reported because only 100 bytes remain.
            if ((type & 3) != 0 && loopLength != 0 &&
                (loopStart > bytes || loopLength > bytes - loopStart))
                fail(at + 4, sample + "'s loop (from byte " + std::to_string(loopStart) + ", " +
                                 std::to_string(loopLength) + " bytes) runs past its " + std::to_string(bytes) + " bytes");
        }
        at += data;
    }
}
