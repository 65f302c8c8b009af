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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compiler.h"

namespace {

struct Asset {
    const char* file;    // under assets/
    const char* symbol;  // the byte array's symbol in the generated sources
    const char* cppName; // the EmbeddedBytes it fills
    uint32_t size;       // the exact size, or 0 when any size will do
};

const Asset kAssets[] = {
    {"reader-font.raw", "korvane_asset_reader_font_sheet", "GlyphSheetBytes", 2048 * 12},
    {"reader-font.pal", "korvane_asset_reader_font_palette", "GlyphPaletteBytes", 768},
    {"background.bmp", "korvane_asset_background", "BackgroundBitmap", 1440054},
    {"intro-font.pal", "korvane_asset_intro_font_palette", "IntroFontPaletteBytes", 768},
    {"intro-font.raw", "korvane_asset_intro_font_sheet", "IntroFontSheetBytes", 1024 * 16},
    {"intro.sid", "korvane_asset_intro_sid", "IntroSidTune", 0},
    {"intro-logo.pal", "korvane_asset_intro_logo_palette", "IntroLogoPaletteBytes", 768},
    {"intro-logo.raw", "korvane_asset_intro_logo_image", "IntroLogoImageBytes", 800 * 130},
    {"tune1.xm", "korvane_asset_tune1", nullptr, 0},
    {"tune2.xm", "korvane_asset_tune2", nullptr, 0},
    {"tune3.xm", "korvane_asset_tune3", nullptr, 0},
    {"tune4.xm", "korvane_asset_tune4", nullptr, 0},
};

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

// The BMP header the background decoder takes for granted, field by field.
void checkBackground(const std::string& file, const std::vector<uint8_t>& b, Diagnostics& diag) {
    if (b.size() < 54) return;  // the size error is reported already
    struct Field {
        size_t offset;
        int size;
        const char* name;
        uint32_t expected;
    };
    static const Field kFields[] = {
        {0, 2, "signature", 'B' | 'M' << 8},
        {2, 4, "file size", 1440054},
        {6, 2, "reserved", 0},
        {8, 2, "reserved", 0},
        {10, 4, "offset of the pixel data", 54},
        {14, 4, "info header size", 40},
        {18, 4, "width", 800},
        {22, 4, "height (positive: rows stored bottom-up)", 600},
        {26, 2, "planes", 1},
        {28, 2, "bits per pixel", 24},
        {30, 4, "compression", 0},
        {34, 4, "pixel data size", 1440000},
        {38, 4, "horizontal resolution (pixels per metre)", 2833},
        {42, 4, "vertical resolution (pixels per metre)", 2833},
        {46, 4, "colours used", 0},
        {50, 4, "important colours", 0},
    };
    for (const Field& f : kFields) {
        uint32_t value = f.size == 2 ? le16(b, f.offset) : le32(b, f.offset);
        if (value == f.expected) continue;
        if (f.offset == 0)
            diag.error(file, at(0) + "not a BMP file (no \"BM\" signature)");
        else
            diag.error(file, at(f.offset) + f.name + " is " + std::to_string(static_cast<int32_t>(value)) + ", expected " +
                                 std::to_string(f.expected) + " (800 x 600, 24 bits per pixel, uncompressed, bottom-up)");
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

void checkSid(const std::string& file, const std::vector<uint8_t>& b, Diagnostics& diag) {
    const size_t kHeader = 0x7C;
    if (b.size() < kHeader + 3) {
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
    if (dataOffset != kHeader)
        fail(6, "data offset " + hex(dataOffset, 4) + ": a version 2 header is $007C bytes, so the data must start there");
    if (headerLoad != 0) {
        std::string why = "load address " + hex(headerLoad, 4) +
                          " in the header: set it to 0 and start the data with the load address (two bytes, little-endian)";
        if (le16(b, kHeader) == headerLoad) why += "; the data starts with it already, so the code would load two bytes off";
        fail(8, why);
    }
    if (songs < 3) fail(0x0E, std::to_string(songs) + " song(s): the intro plays song 3, so at least 3 are needed");
    if (startSong < 1 || startSong > songs) fail(0x10, "start song " + std::to_string(startSong) + " is not one of the tune's songs");
    if (headerOk) {
        uint32_t load = le16(b, kHeader);
        uint32_t codeBytes = static_cast<uint32_t>(b.size() - kHeader - 2);
        uint32_t end = load + codeBytes - 1;
        if (load < 0x07E8)
            fail(kHeader, "load address " + hex(load, 4) + " is below $07E8, where PSID code may not load");
        else if (end > 0xFFFF)
            fail(kHeader, "the code runs from " + hex(load, 4) + " past $FFFF (" + std::to_string(codeBytes) + " bytes)");
        else {
            if (init != 0 && (init < load || init > end))
                fail(0x0A, "init address " + hex(init, 4) + " lies outside the loaded code " + hex(load, 4) + "-" + hex(end, 4));
            if (play != 0 && (play < load || play > end))
                fail(0x0C, "play address " + hex(play, 4) + " lies outside the loaded code " + hex(load, 4) + "-" + hex(end, 4));
        }
    }
    if (!headerOk) return;

    SidTune tune(b.data(), static_cast<uint_least32_t>(b.size()));
    if (!tune.getStatus()) {
        diag.error(file, std::string("libsidplayfp cannot load it: ") + tune.statusString());
        return;
    }
    const unsigned kSong = 3;
    tune.selectSong(kSong);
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
        diag.error(file, std::string("libsidplayfp cannot play it: ") + engine.error());
        return;
    }
    std::vector<int16_t> samples(44100);
    engine.play(samples.data(), static_cast<uint_least32_t>(samples.size()));
    if (silent(samples)) diag.error(file, "song 3 plays one second of silence in libsidplayfp");
}

void checkModule(const std::string& file, const std::vector<uint8_t>& b, Diagnostics& diag) {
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
    if (!headerOk) return;

    xmp_context ctx = xmp_create_context();
    int loaded = xmp_load_module_from_memory(ctx, b.data(), static_cast<long>(b.size()));
    if (loaded != 0) {
        diag.error(file, "libxmp cannot load it (error " + std::to_string(loaded) + ")");
        xmp_free_context(ctx);
        return;
    }
    std::vector<int16_t> samples(44100);
    bool played = xmp_start_player(ctx, 44100, XMP_FORMAT_MONO) == 0 &&
                  xmp_play_buffer(ctx, samples.data(), static_cast<int>(samples.size() * sizeof(int16_t)), 0) == 0;
    if (!played)
        diag.error(file, "libxmp cannot play it");
    else if (silent(samples))
        diag.error(file, "plays one second of silence in libxmp");
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

std::string absolutePath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string out = resolved;
    std::free(resolved);
    return out;
}

std::string asmString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

bool compileAssets(const IssueFolder& issue, const std::string& outDir, Diagnostics& diag) {
    std::vector<uint32_t> sizes;
    for (const Asset& asset : kAssets) {
        std::string file = issue.path(std::string("assets/") + asset.file);
        std::vector<uint8_t> bytes;
        if (!readFile(file, &bytes)) {
            diag.error(file, "missing or unreadable");
            sizes.push_back(0);
            continue;
        }
        sizes.push_back(static_cast<uint32_t>(bytes.size()));
        if (asset.size != 0 && bytes.size() != asset.size)
            diag.error(file, "is " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(asset.size));
        if (bytes.empty() && asset.size == 0) diag.error(file, "is empty");
        std::string name = asset.file;
        if (name == "background.bmp")
            checkBackground(file, bytes, diag);
        else if (name == "intro.sid")
            checkSid(file, bytes, diag);
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, ".xm") == 0)
            checkModule(file, bytes, diag);
    }
    if (diag.errorCount() > 0) return false;

    std::string head = "Generated by korvane-issue-compiler from " + issue.dir + ". Do not edit: edit the issue folder and rebuild.";
    std::string s = "/* " + head + " */\n\t.section .rodata.korvane_issue,\"a\"\n";
    std::string c = "// " + head + "\n#include \"content/assets.h\"\n\n";
    std::string modules;
    for (size_t i = 0; i < std::size(kAssets); ++i) {
        const Asset& a = kAssets[i];
        std::string path = absolutePath(issue.path(std::string("assets/") + a.file));
        s += std::string("\t.balign 16\n\t.globl ") + a.symbol + "\n\t.type " + a.symbol + ", @object\n\t.size " + a.symbol +
             ", " + std::to_string(sizes[i]) + "\n" + a.symbol + ":\n\t.incbin " + asmString(path) + "\n";
        c += std::string("extern \"C\" const uint8_t ") + a.symbol + "[];\n";
        std::string value = std::string("{") + a.symbol + ", " + std::to_string(sizes[i]) + "}";
        if (a.cppName)
            c += std::string("const EmbeddedBytes ") + a.cppName + " = " + value + ";\n\n";
        else
            modules += "    " + value + ",\n";
    }
    s += "\t.section .note.GNU-stack,\"\",@progbits\n";
    c += "const EmbeddedBytes TuneModules[5] = {\n    {nullptr, 0},\n" + modules + "};\n";
    return writeFile(outDir + "/issue_assets.S", s) && writeFile(outDir + "/issue_assets.cpp", c);
}
