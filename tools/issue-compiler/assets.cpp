// The issue's assets: fonts, palettes, the intro logo, the background picture, the intro's SID tune
// and the four music modules. Sizes and headers are checked against the formats the engine reads
// by position; every tune is then loaded by the same player library the program uses and rendered
// for one second, so a tune that would not play stops the build.
#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>
#include <stdlib.h>
#include <xmp.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler.h"
#include "module_fields.h"
// The sizes the engine reads the assets by: the compiler checks the files against them.
#include "intro/intro_scene.h"
#include "reader/background.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"

using namespace korvane::content;
using namespace korvane::render;

namespace {

constexpr uint32_t PALETTE_BYTES = PALETTE_ENTRIES * 3;
constexpr uint32_t BITMAP_PIXEL_BYTES = SCREEN_PIXELS * 3;  // 24 bits per pixel, rows without padding
constexpr uint32_t BITMAP_FILE_BYTES = korvane::reader::BITMAP_PIXEL_DATA + BITMAP_PIXEL_BYTES;

struct Asset {
    const char* file;    // under assets/
    const char* symbol;  // the byte array's symbol in the generated sources
    const char* cppName; // the EmbeddedBytes it fills
    uint32_t size;       // the exact size, or 0 when any size will do
};

constexpr Asset ASSETS[] = {
    {"reader-font.raw", "korvane_asset_reader_font_sheet", "GlyphSheetBytes", GLYPH_SHEET_WIDTH * GLYPH_SHEET_HEIGHT},
    {"reader-font.pal", "korvane_asset_reader_font_palette", "GlyphPaletteBytes", PALETTE_BYTES},
    {"background.bmp", "korvane_asset_background", "BackgroundBitmap", BITMAP_FILE_BYTES},
    {"intro-font.pal", "korvane_asset_intro_font_palette", "IntroFontPaletteBytes", PALETTE_BYTES},
    {"intro-font.raw", "korvane_asset_intro_font_sheet", "IntroFontSheetBytes", korvane::intro::FONT_SHEET_WIDTH * korvane::intro::FONT_SHEET_ROWS},
    {"intro.sid", "korvane_asset_intro_sid", "IntroSidTune", 0},
    {"intro-logo.pal", "korvane_asset_intro_logo_palette", "IntroLogoPaletteBytes", PALETTE_BYTES},
    {"intro-logo.raw", "korvane_asset_intro_logo_image", "IntroLogoImageBytes", korvane::intro::LOGO_WIDTH * korvane::intro::LOGO_IMAGE_ROWS},
    {"tune1.xm", "korvane_asset_tune1", nullptr, 0},
    {"tune2.xm", "korvane_asset_tune2", nullptr, 0},
    {"tune3.xm", "korvane_asset_tune3", nullptr, 0},
    {"tune4.xm", "korvane_asset_tune4", nullptr, 0},
};

// The table above and the engine's list of asset files name the same files in the same order.
constexpr bool assetsInTheEnginesOrder() {
    if (std::size(ASSETS) != ISSUE_ASSET_COUNT) return false;
    for (int i = 0; i < ISSUE_ASSET_COUNT; ++i)
        if (std::string_view(ASSETS[i].file) != ISSUE_ASSET_FILES[i]) return false;
    return true;
}
static_assert(assetsInTheEnginesOrder());

uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t be16(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }

std::string hex(uint32_t value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%0*X", digits, value);
    return buf;
}

std::string at(size_t offset) { return "byte " + std::to_string(offset) + ": "; }

// A player refused a file that passed every check of ours: the checks missed a rule of the format,
// which is the compiler's fault, not the editor's.
const char* const UNFORESEEN =
    ", although every field the issue compiler checks is in order: a fault of the compiler's checks; please report it "
    "with this file";

// The BMP header the background decoder takes for granted, field by field.
void checkBackground(const std::string& file, const std::vector<uint8_t>& b, Diagnostics& diag) {
    if (b.size() < 54) return;  // the size error is reported already
    struct Field {
        size_t offset;
        int size;
        const char* name;
        uint32_t expected;
    };
    static const Field BITMAP_FIELDS[] = {
        {0, 2, "signature", 'B' | 'M' << 8},
        {2, 4, "file size", BITMAP_FILE_BYTES},
        {6, 2, "reserved", 0},
        {8, 2, "reserved", 0},
        {10, 4, "offset of the pixel data", korvane::reader::BITMAP_PIXEL_DATA},
        {14, 4, "info header size", 40},
        {18, 4, "width", SCREEN_WIDTH},
        {22, 4, "height (positive: rows stored bottom-up)", SCREEN_HEIGHT},
        {26, 2, "planes", 1},
        {28, 2, "bits per pixel", 24},
        {30, 4, "compression", 0},
        {34, 4, "pixel data size", BITMAP_PIXEL_BYTES},
        {38, 4, "horizontal resolution (pixels per metre)", 2833},
        {42, 4, "vertical resolution (pixels per metre)", 2833},
        {46, 4, "colours used", 0},
        {50, 4, "important colours", 0},
    };
    for (const Field& f : BITMAP_FIELDS) {
        uint32_t value = f.size == 2 ? le16(b, f.offset) : le32(b, f.offset);
        if (value == f.expected) continue;
        if (f.offset == 0)
            diag.error(file, at(0) + "not a BMP file (no \"BM\" signature)");
        else
            diag.error(file, at(f.offset) + f.name + " is " + std::to_string(static_cast<int32_t>(value)) + ", expected " +
                                 std::to_string(f.expected) + " (" + std::to_string(SCREEN_WIDTH) + " x " +
                                 std::to_string(SCREEN_HEIGHT) + ", 24 bits per pixel, uncompressed, bottom-up)");
    }
}

// One second of mono audio at 44.1 kHz is silent when its second half carries no sound: the RMS
// of the signal less its 20 ms moving average (which removes the slowly settling DC step a SID
// chip gives when its volume is set) stays below 64 of 32767.
bool silent(const std::vector<int16_t>& samples) {
    const size_t window = 882, from = samples.size() / 2;
    double sum = 0, squares = 0;
    size_t counted = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i];
        if (i >= window) sum -= samples[i - window];
        if (i < from || i < window) continue;
        double residual = samples[i] - sum / window;
        squares += residual * residual;
        ++counted;
    }
    return counted == 0 || squares / counted < 64.0 * 64.0;
}

// The relocation range a PSID header may name (startPage, pageLength): none, or pages clear of the
// loaded code, the zero page to $03FF, the BASIC ROM and the I/O and KERNAL area.
void checkRelocation(const std::vector<uint8_t>& b, uint32_t load, uint32_t end,
                     const std::function<void(size_t, const std::string&)>& fail) {
    const uint32_t start = b[0x78], pages = b[0x79];
    if (start == 0 || start == 0xFF) {
        if (pages != 0)
            fail(0x79, "relocation length " + std::to_string(pages) + " page(s) with relocation start page " +
                           hex(start, 2) + ", which names no range: expected 0");
        return;
    }
    if (pages == 0) return;
    const uint32_t last = start + pages - 1;
    auto inReserved = [](uint32_t page) { return page < 0x04 || (page >= 0xA0 && page <= 0xBF) || page >= 0xD0; };
    std::string range = "relocation pages " + hex(start, 2) + "-" + hex(last & 0xFF, 2);
    if (last > 0xFF)
        fail(0x79, range + " run past page $FF");
    else if (inReserved(start) || inReserved(last))
        fail(0x78, range + " reach into $0000-$03FF, $A000-$BFFF or $D000-$FFFF");
    else if (start <= end >> 8 && last >= load >> 8)
        fail(0x78, range + " overlap the loaded code " + hex(load, 4) + "-" + hex(end, 4));
}

// libsidplayfp builds one emulated chip per check; the first of a process costs half a second.
void trialRenderSid(const std::string& file, SidTune& tune, Diagnostics& diag) {
    sidplayfp engine;
    ReSIDfpBuilder builder("korvane-issue-compiler");
    builder.create(engine.info().maxsids());
    SidConfig config;
    config.frequency = 44100;
    config.playback = SidConfig::MONO;
    config.samplingMethod = SidConfig::INTERPOLATE;
    config.powerOnDelay = 0;
    config.sidEmulation = &builder;
    if (!builder.getStatus() || !engine.config(config) || !engine.load(&tune)) {
        diag.error(file, std::string("libsidplayfp cannot play it: ") + engine.error() + UNFORESEEN);
        return;
    }
    std::vector<int16_t> samples(44100);
    engine.play(samples.data(), static_cast<uint_least32_t>(samples.size()));
    if (silent(samples)) diag.error(file, "song 3 plays one second of silence in libsidplayfp");
}

void checkSid(const std::string& file, const std::vector<uint8_t>& b, const AssetChecks& checks, Diagnostics& diag) {
    const size_t PSID_HEADER_BYTES = 0x7C;
    if (b.size() < PSID_HEADER_BYTES + 3) {
        diag.error(file, "is " + std::to_string(b.size()) + " bytes: too short for a PSID header, load address and code");
        return;
    }
    if (std::memcmp(b.data(), "PSID", 4) != 0) {
        diag.error(file, at(0) + "not a PSID file (no \"PSID\" magic)");
        return;
    }
    bool headerOk = true;
    auto fail = [&](size_t offset, const std::string& message) {
        diag.error(file, at(offset) + message);
        headerOk = false;
    };
    uint32_t version = be16(b, 4), dataOffset = be16(b, 6), headerLoad = be16(b, 8);
    uint32_t init = be16(b, 0x0A), play = be16(b, 0x0C), songs = be16(b, 0x0E), startSong = be16(b, 0x10);
    if (version != 2) fail(4, "PSID version " + std::to_string(version) + ", expected 2");
    if (dataOffset != PSID_HEADER_BYTES)
        fail(6, "data offset " + hex(dataOffset, 4) + ": a version 2 header is $007C bytes, so the data must start there");
    if (headerLoad != 0) {
        std::string why = "load address " + hex(headerLoad, 4) +
                          " in the header: set it to 0 and start the data with the load address (two bytes, little-endian)";
        if (le16(b, PSID_HEADER_BYTES) == headerLoad) why += "; the data starts with it already, so the code would load two bytes off";
        fail(8, why);
    }
    if (songs < 3) fail(0x0E, std::to_string(songs) + " song(s): the intro plays song 3, so at least 3 are needed");
    if (songs > 256) fail(0x0E, std::to_string(songs) + " songs: a PSID tune has at most 256");
    if (be16(b, 0x76) & 1) fail(0x76, "flags bit 0 (Compute!'s Sidplayer data) is set; the tune is machine code (bit 0 clear)");
    if (b[0x7A] != 0 || b[0x7B] != 0)
        fail(b[0x7A] != 0 ? 0x7A : 0x7B, "second or third SID address in a version 2 header: expected 0");
    if (startSong < 1 || startSong > songs) fail(0x10, "start song " + std::to_string(startSong) + " is not one of the tune's songs");
    if (headerOk) {
        uint32_t load = le16(b, PSID_HEADER_BYTES);
        uint32_t codeBytes = static_cast<uint32_t>(b.size() - PSID_HEADER_BYTES - 2);
        uint32_t end = load + codeBytes - 1;
        if (load < 0x07E8)
            fail(PSID_HEADER_BYTES, "load address " + hex(load, 4) + " is below $07E8, where PSID code may not load");
        else if (end > 0xFFFF)
            fail(PSID_HEADER_BYTES, "the code runs from " + hex(load, 4) + " past $FFFF (" + std::to_string(codeBytes) + " bytes)");
        else {
            if (init != 0 && (init < load || init > end))
                fail(0x0A, "init address " + hex(init, 4) + " lies outside the loaded code " + hex(load, 4) + "-" + hex(end, 4));
            if (play != 0 && (play < load || play > end))
                fail(0x0C, "play address " + hex(play, 4) + " lies outside the loaded code " + hex(load, 4) + "-" + hex(end, 4));
            checkRelocation(b, load, end, fail);
        }
    }
    if (!headerOk) return;

    SidTune tune(b.data(), static_cast<uint_least32_t>(b.size()));
    if (!tune.getStatus()) {
        diag.error(file, std::string("libsidplayfp cannot load it: ") + tune.statusString() + UNFORESEEN);
        return;
    }
    const unsigned START_SONG = 3;
    tune.selectSong(START_SONG);
    if (checks.render("intro.sid")) trialRenderSid(file, tune, diag);
}

// The module's layout, walked the way a loader reads it: patterns, then instruments with their
// sample headers and data. Reports the first field that does not fit, by its byte offset.
bool checkModuleLayout(const std::vector<uint8_t>& b, const std::function<void(size_t, const std::string&)>& fail) {
    const size_t size = b.size();
    auto past = [&](size_t at, size_t need, const std::string& what) {
        if (at <= size && need <= size - at) return false;
        fail(at > size ? size : at, what + " needs " + std::to_string(need) + " bytes, but the file ends " +
                                        std::to_string(at > size ? 0 : size - at) + " bytes later");
        return true;
    };
    const uint32_t headerSize = le32(b, 60), songLength = le16(b, 64), patterns = le16(b, 70), instruments = le16(b, 72);
    if (headerSize != 276) {
        fail(60, "header size " + std::to_string(headerSize) + ", expected 276");
        return false;
    }
    if (songLength < 1 || songLength > 256) {
        fail(64, "song length " + std::to_string(songLength) + ": 1 to 256 orders are allowed");
        return false;
    }
    if (patterns > 256) {
        fail(70, std::to_string(patterns) + " patterns: at most 256 are allowed");
        return false;
    }
    if (instruments > 128) {
        fail(72, std::to_string(instruments) + " instruments: at most 128 are allowed");
        return false;
    }
    if (past(80, 256, "the order table")) return false;
    const uint32_t channels = le16(b, 68);
    size_t at = 60 + headerSize;
    for (uint32_t p = 0; p < patterns; ++p) {
        const std::string name = "pattern " + std::to_string(p);
        if (past(at, 9, name + "'s header")) return false;
        const uint32_t length = le32(b, at), packing = b[at + 4], rows = le16(b, at + 5), packed = le16(b, at + 7);
        if (length < 9) return fail(at, name + "'s header length " + std::to_string(length) + ", expected 9"), false;
        if (packing != 0) return fail(at + 4, name + "'s packing type " + std::to_string(packing) + ", expected 0"), false;
        if (rows < 1 || rows > 256)
            return fail(at + 5, name + " has " + std::to_string(rows) + " rows: 1 to 256 are allowed"), false;
        if (past(at, length, name + "'s header")) return false;
        at += length;
        if (past(at, packed, name + "'s packed data")) return false;
        // Every cell: a byte 0x80 | mask followed by the bytes the mask names, or five plain bytes.
        size_t cell = at, end = at + packed;
        for (uint32_t n = 0; packed != 0 && n < rows * channels; ++n) {
            if (cell >= end) {
                fail(at - 2, name + "'s packed data size " + std::to_string(packed) + " ends before its " +
                                 std::to_string(rows) + " rows of " + std::to_string(channels) + " cells");
                return false;
            }
            const uint8_t first = b[cell];
            cell += first & 0x80 ? 1 + std::popcount(static_cast<unsigned>(first & 0x1F)) : 5;
        }
        if (packed != 0 && cell != end) {
            fail(at - 2, name + "'s packed data size " + std::to_string(packed) + " does not match its cells (" +
                             std::to_string(cell - at) + " bytes)");
            return false;
        }
        at = end;
    }
    for (uint32_t i = 1; i <= instruments; ++i) {
        const std::string name = "instrument " + std::to_string(i);
        if (past(at, 29, name + "'s header")) return false;
        const uint32_t length = le32(b, at), samples = le16(b, at + 27);
        if (length < 29) return fail(at, name + "'s header size " + std::to_string(length) + " is below 29"), false;
        if (samples > 16) return fail(at + 27, name + " has " + std::to_string(samples) + " samples: at most 16"), false;
        uint32_t sampleHeader = 40;
        if (samples > 0) {
            if (length < 243)
                return fail(at, name + "'s header size " + std::to_string(length) + " leaves no room for its sample map (243 at least)"),
                       false;
            if (past(at, 33, name + "'s header")) return false;
            sampleHeader = le32(b, at + 29);
            if (sampleHeader != 40)
                return fail(at + 29, name + "'s sample header size " + std::to_string(sampleHeader) + ", expected 40"), false;
        }
        if (past(at, length, name + "'s header")) return false;
        at += length;
        if (past(at, static_cast<size_t>(samples) * sampleHeader, name + "'s sample headers")) return false;
        size_t data = 0;
        for (uint32_t k = 0; k < samples; ++k) data += le32(b, at + k * sampleHeader);
        at += static_cast<size_t>(samples) * sampleHeader;
        if (past(at, data, name + "'s sample data")) return false;
        at += data;
    }
    return true;
}

void checkModule(const std::string& file, const std::vector<uint8_t>& b, bool render, Diagnostics& diag) {
    if (b.size() < 80) {
        diag.error(file, "is " + std::to_string(b.size()) + " bytes: too short for an XM header");
        return;
    }
    bool headerOk = true;
    auto fail = [&](size_t offset, const std::string& message) {
        diag.error(file, at(offset) + message);
        headerOk = false;
    };
    if (std::memcmp(b.data(), "Extended Module: ", 17) != 0) {
        fail(0, "not an XM module (no \"Extended Module: \" signature)");
        return;
    }
    if (le16(b, 58) != 0x0104) fail(58, "format version " + hex(le16(b, 58), 4) + ", expected $0104");
    if (le16(b, 66) != 0) fail(66, "restart position " + std::to_string(le16(b, 66)) + ", expected 0");
    if (le16(b, 68) != 4) fail(68, std::to_string(le16(b, 68)) + " channels, expected 4");
    if (le16(b, 74) & 1) fail(74, "linear frequency table (flags bit 0 set); the tunes use the Amiga table (bit 0 clear)");
    if (!headerOk || !checkModuleLayout(b, fail)) return;
    checkModuleFields(b, fail);
    if (!headerOk) return;

    xmp_context ctx = xmp_create_context();
    int loaded = xmp_load_module_from_memory(ctx, b.data(), static_cast<long>(b.size()));
    if (loaded != 0) {
        diag.error(file, "libxmp cannot load it (error " + std::to_string(loaded) + ")" + UNFORESEEN);
        xmp_free_context(ctx);
        return;
    }
    if (!render) {
        xmp_release_module(ctx);
        xmp_free_context(ctx);
        return;
    }
    std::vector<int16_t> samples(44100);
    bool played = xmp_start_player(ctx, 44100, XMP_FORMAT_MONO) == 0 &&
                  xmp_play_buffer(ctx, samples.data(), static_cast<int>(samples.size() * sizeof(int16_t)), 0) == 0;
    if (!played)
        diag.error(file, std::string("libxmp cannot play it") + UNFORESEEN);
    else if (silent(samples))
        diag.error(file, "plays one second of silence in libxmp");
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

std::string absolutePath(const std::string& path) {
    const std::string real = realPath(path);
    return real.empty() ? path : real;
}

}  // namespace

bool readIssueAssets(const IssueFolder& issue, Diagnostics& diag, IssueInMemory* out, const AssetChecks& checks) {
    const int errorsBefore = diag.errorCount();
    for (size_t i = 0; i < std::size(ASSETS); ++i) {
        const Asset& asset = ASSETS[i];
        std::string file = issue.path(std::string("assets/") + asset.file);
        std::vector<uint8_t>& bytes = out->assets[i];
        if (!readIssueFile(issue, std::string("assets/") + asset.file, MAX_ASSET_FILE_BYTES, &bytes, diag)) continue;
        if (asset.size != 0 && bytes.size() != asset.size)
            diag.error(file, "is " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(asset.size));
        if (bytes.empty() && asset.size == 0) diag.error(file, "is empty");
        std::string name = asset.file;
        if (name == "background.bmp")
            checkBackground(file, bytes, diag);
        else if (name == "intro.sid")
            checkSid(file, bytes, checks, diag);
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, ".xm") == 0)
            checkModule(file, bytes, checks.render(name), diag);
    }
    return diag.errorCount() == errorsBefore;
}

bool compileAssets(const IssueFolder& folder, const std::string& outDir, Diagnostics& diag, const AssetChecks& checks,
                   const std::string& depfile, const std::string& readerData) {
    std::vector<std::string> filesRead;
    IssueFolder issue = folder;
    issue.filesRead = &filesRead;
    IssueInMemory in;
    readIssueAssets(issue, diag, &in, checks);
    if (diag.errorCount() > 0) return false;

    std::string head = "Generated by korvane-issue-compiler from " + commentSafe(issue.dir) +
                       ". Do not edit: edit the issue folder and rebuild.";
    std::string s = "/* " + head + " */\n\t.section .rodata.korvane_issue,\"a\"\n";
    std::string c = "// " + head + "\n#include \"content/assets.h\"\n\nnamespace korvane::content {\n\n";
    std::string modules, later;
    for (size_t i = 0; i < std::size(ASSETS); ++i) {
        const Asset& a = ASSETS[i];
        std::string value = "{nullptr, 0}";  // left for the reader's data
        if (!readerData.empty() && !introUsesAsset(static_cast<IssueAsset>(i))) {
            appendReaderDataPiece(later, READER_DATA_ASSET, static_cast<uint32_t>(i),
                                  std::string_view(reinterpret_cast<const char*>(in.assets[i].data()), in.assets[i].size()));
        } else {
            std::string path = absolutePath(issue.path(std::string("assets/") + a.file));
            s += std::string("\t.balign 16\n\t.globl ") + a.symbol + "\n\t.type " + a.symbol + ", @object\n\t.size " +
                 a.symbol + ", " + std::to_string(in.assets[i].size()) + "\n" + a.symbol + ":\n\t.incbin " +
                 asmLiteral(path) + "\n";
            c += std::string("extern \"C\" const uint8_t ") + a.symbol + "[];\n";
            value = std::string("{") + a.symbol + ", " + std::to_string(in.assets[i].size()) + "}";
        }
        if (a.cppName)
            c += std::string("const EmbeddedBytes ") + a.cppName + " = " + value + ";\n\n";
        else
            modules += "    " + value + ",\n";
    }
    s += "\t.section .note.GNU-stack,\"\",@progbits\n";
    c += "const EmbeddedBytes TuneModules[5] = {\n    {nullptr, 0},\n" + modules + "};\n\n}  // namespace korvane::content\n";
    std::vector<std::pair<std::string, std::string>> outputs = {{outDir + "/issue_assets.S", s},
                                                                {outDir + "/issue_assets.cpp", c}};
    if (!readerData.empty()) outputs.emplace_back(readerData, later);
    if (!addDepfile(depfile, outputs, filesRead, diag)) return false;
    return writeFilesAtomically(outputs, diag);
}

bool readIssue(const IssueFolder& issue, Diagnostics& diag, IssueInMemory* out, const AssetChecks& checks) {
    const bool texts = readIssueTexts(issue, diag, out);
    const bool assets = readIssueAssets(issue, diag, out, checks);
    return texts && assets;
}

IssueReading korvane::content::readIssueFolder(const std::string& dir, IssueInMemory* out,
                                                 const std::function<bool(const std::string& asset)>& renderTune,
                                                 std::FILE* print) {
    IssueFolder issue{dir};
    while (issue.dir.size() > 1 && issue.dir.back() == '/') issue.dir.pop_back();
    Diagnostics diag;
    diag.printTo(print);
    AssetChecks checks;
    if (renderTune) checks.render = renderTune;
    IssueReading reading;
    reading.ok = readIssue(issue, diag, out, checks);
    diag.reportNotShown();
    reading.errorCount = diag.errorCount();
    reading.ok = reading.ok && reading.errorCount == 0;
    reading.messages = diag.messages();
    for (const std::string& m : reading.messages)
        if (m.find(": error: ") != std::string::npos) reading.errors.push_back(m);
    return reading;
}
