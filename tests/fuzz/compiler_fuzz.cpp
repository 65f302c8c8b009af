// korvane-compiler-fuzz: the issue compiler's checks run in this process on mutated issue files,
// built with AddressSanitizer and UndefinedBehaviorSanitizer. The corpus starts from the real
// issue's files (each file is mutated in its own place of an otherwise valid small issue folder)
// and keeps every input that gave a kind of result not seen before.
//
//   korvane-compiler-fuzz [--seed N] [--runs N] [--issue DIR] [--fixtures DIR]
//
// The folder the files are mutated in holds the test fixtures' small texts and tunes and the
// issue's pictures and fonts; the seeds are the issue's own files (by default this source tree's
// issue/ and tests/fixtures/).
// Every run must end in one of two ways: accepted with every output written whole, or refused with
// at least one error naming a file of the folder and nothing written. The program's run-time reader
// (--issue DIR) reads the same folder after the build's checks and must agree with them. No run may crash or take
// more than 5 seconds. The modules get a trial render only when changed; the SID tune's render (an
// emulated chip) is sampled. A failure prints the seed and the run, which replay it exactly, and
// keeps the folder with the failing file. A refusal that only a player library gave (no byte or
// field named) is such a failure: a rule the checks miss. With KORVANE_FUZZ_KEEP=DIR those inputs
// are kept there instead and the run goes on, ending with status 1. The work folder is made in
// TMPDIR (default /tmp).
#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../common/file_bytes.h"
#include "../common/sanitizer_report.h"
#include "compiler.h"

using namespace korvane::content;

namespace fs = std::filesystem;

namespace {

constexpr int HANG_SECONDS = 5;
constexpr size_t MAX_CORPUS_PER_FILE = 48;
constexpr int SID_RENDER_ONE_IN = 25;
constexpr long MAX_PEAK_MIB = 1024;

char failureNote[512];  // what the hang and sanitizer handlers print

void printFailureNote() {
    ssize_t n = write(STDERR_FILENO, failureNote, std::strlen(failureNote));
    (void)n;
}

void onHang(int) {
    static const char HANG_MESSAGE[] = "compiler fuzz: a run took more than 5 seconds\n";
    ssize_t n = write(STDERR_FILENO, HANG_MESSAGE, sizeof HANG_MESSAGE - 1);
    (void)n;
    printFailureNote();
    _exit(1);
}

// One file of the issue folder with its corpus.
struct Slot {
    std::string relative;  // e.g. pages/05.txt, assets/tune2.xm
    bool asset;
    std::vector<uint8_t> base;  // the valid small folder's version, put back after each run
    std::vector<std::vector<uint8_t>> corpus;
};

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng_() % n); }

    std::vector<uint8_t> mutate(std::vector<uint8_t> b, const Slot& slot) {
        int count = 1 + static_cast<int>(below(6));
        for (int i = 0; i < count; ++i) once(b, slot);
        return b;
    }

private:
    // Text rules and format fields live near the start of a binary file: aim there more often.
    size_t place(const std::vector<uint8_t>& b, bool asset) {
        if (b.empty()) return 0;
        if (asset && below(3) != 0) return below(std::min<size_t>(b.size(), 400));
        return below(b.size());
    }

    void once(std::vector<uint8_t>& b, const Slot& slot) {
        static const std::vector<std::string> TOKENS = {
            "<END>", "<H1>", "<H13>", "<RED>", "{W}", "{", "\r\n", "\r", "\n", "\t", " | ", "|", "\xEF\xBB\xBF",
            "\xE2\x95\x90", "\xC3\xA9", "\xFF", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x00", "number: ",
            "heading: ", "month: 13", "Scroll text restarts!", "PSID", "Extended Module: ", std::string(90, 'x')};
        static const uint32_t VALUES[] = {0, 1, 2, 3, 4, 9, 16, 40, 64, 0x7C, 0x7F, 0x80, 0xFF, 0x100, 255, 256, 257,
                                           276, 0x1000, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u,
                                           0xFFFFFFFFu};
        const size_t at = place(b, slot.asset);
        switch (below(11)) {
        case 0:
            if (!b.empty()) b[at] ^= static_cast<uint8_t>(1u << below(8));
            break;
        case 1:
            if (!b.empty()) b[at] = static_cast<uint8_t>(rng_());
            break;
        case 2: {  // a field set to an edge value, little- or big-endian, 1, 2 or 4 bytes
            const uint32_t v = VALUES[below(std::size(VALUES))];
            const size_t width = size_t{1} << below(3);
            const bool big = below(2) == 0;
            for (size_t k = 0; k < width && at + k < b.size(); ++k)
                b[at + k] = static_cast<uint8_t>(v >> (8 * (big ? width - 1 - k : k)));
            break;
        }
        case 3: {
            const std::string& t = TOKENS[below(TOKENS.size())];
            b.insert(b.begin() + static_cast<long>(at), t.begin(), t.end());
            break;
        }
        case 4: {
            const std::string& t = TOKENS[below(TOKENS.size())];
            for (size_t k = 0; k < t.size() && at + k < b.size(); ++k) b[at + k] = static_cast<uint8_t>(t[k]);
            break;
        }
        case 5: {  // a range deleted
            const size_t n = std::min(b.size() - std::min(at, b.size()), 1 + below(below(4) == 0 ? 4096 : 16));
            b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
            break;
        }
        case 6: {  // a range repeated
            if (b.empty()) break;
            const size_t n = std::min(b.size() - at, 1 + below(64));
            std::vector<uint8_t> piece(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
            const size_t times = 1 + below(below(8) == 0 ? 2000 : 4);
            for (size_t k = 0; k < times && b.size() < (8u << 20); ++k) b.insert(b.begin() + static_cast<long>(at), piece.begin(), piece.end());
            break;
        }
        case 7:  // cut short
            b.resize(at);
            break;
        case 8: {  // spliced with another corpus entry of the same file
            const auto& other = slot.corpus[below(slot.corpus.size())];
            const size_t from = below(other.size());
            b.resize(std::min(b.size(), at));
            b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
            break;
        }
        case 9:  // random bytes
            for (size_t k = 0, n = 1 + below(32); k < n; ++k)
                b.insert(b.begin() + static_cast<long>(std::min(at, b.size())), static_cast<uint8_t>(rng_()));
            break;
        default:  // line ends swapped throughout
            for (uint8_t& c : b)
                if (c == '\n' && below(2) == 0) c = '\r';
            break;
        }
    }

    std::mt19937_64 rng_;
};

// A message reduced to its kind: numbers and quoted parts left out, so that a new kind of fault
// (not a new line number) makes an input worth keeping.
std::string kindOf(const std::string& message) {
    std::string kind;
    bool quoted = false;
    for (size_t i = message.find(": error: ") == std::string::npos ? 0 : message.find(": error: "); i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\'') quoted = !quoted;
        if (quoted || std::isdigit(static_cast<unsigned char>(c))) continue;
        kind += c;
    }
    return kind;
}

int usage() {
    std::fprintf(stderr, "usage: korvane-compiler-fuzz [--seed N] [--runs N] [--issue DIR] [--fixtures DIR]\n");
    return 2;
}

// A valid small issue: the fixtures' texts and tunes, the issue's exact-size pictures and fonts.
void makeBase(const fs::path& issueDir, const fs::path& fixtures, const fs::path& folder) {
    fs::copy(fixtures / "issue-texts", folder, fs::copy_options::recursive);
    fs::create_directories(folder / "assets");
    for (const auto& entry : fs::directory_iterator(issueDir / "assets")) {
        const std::string name = entry.path().filename().string();
        if (name == "intro.sid" || (name.size() > 3 && name.compare(name.size() - 3, 3, ".xm") == 0)) continue;
        fs::copy_file(entry.path(), folder / "assets" / name);
    }
    fs::copy_file(fixtures / "issue-assets/intro.sid", folder / "assets/intro.sid");
    for (int t = 1; t <= 4; ++t)
        fs::copy_file(fixtures / "issue-assets/tune.xm", folder / "assets" / ("tune" + std::to_string(t) + ".xm"));
}

}  // namespace

int main(int argc, char** argv) {
    std::string issueDir = KORVANE_ISSUE_DIR, fixturesDir = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures";
    uint64_t seed = static_cast<uint64_t>(std::time(nullptr));
    long runs = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--issue") issueDir = value;
        else if (arg == "--fixtures") fixturesDir = value;
        else if (arg == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--runs") runs = std::strtol(value.c_str(), nullptr, 10);
        else return usage();
    }
    if (argc % 2 == 0 || runs < 1) return usage();

    // The work folder: a valid small issue (the base), whose files are replaced one at a time.
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/korvane-compiler-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        return 2;
    }
    const fs::path root = pattern;
    const fs::path folder = root / "issue", out = root / "out";
    makeBase(issueDir, fixturesDir, folder);
    fs::create_directories(out);
    IssueFolder issue{folder.string()};

    std::vector<Slot> slots;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), folder).string();
        const fs::path real = fs::path(issueDir) / relative;
        if (!fs::exists(real)) continue;
        Slot slot{relative, relative.rfind("assets/", 0) == 0, readBytes(entry.path()), {readBytes(real)}};
        if (slot.corpus[0] != slot.base) slot.corpus.push_back(slot.base);
        slots.push_back(std::move(slot));
    }
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.relative < b.relative; });
    if (slots.empty()) {
        std::fprintf(stderr, "compiler fuzz: no issue files under %s\n", issueDir.c_str());
        return 2;
    }

    callOnSanitizerReport(printFailureNote);
    signal(SIGALRM, onHang);
    Mutator mutator(seed);
    std::set<std::string> kinds;
    long accepted = 0, refused = 0, sidRenders = 0, libraryOnly = 0;
    double slowest = 0;
    auto started = std::chrono::steady_clock::now();
    for (long run = 1; run <= runs; ++run) {
        // Texts three times in four; of the assets, the SID tune is played only now and then.
        const bool asset = mutator.below(4) == 0;
        std::vector<size_t> candidates;
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].asset == asset) candidates.push_back(i);
        Slot& slot = slots[candidates[mutator.below(candidates.size())]];
        const bool renderSid = slot.relative == "assets/intro.sid" && mutator.below(SID_RENDER_ONE_IN) == 0;
        std::vector<uint8_t> input = mutator.mutate(slot.corpus[mutator.below(slot.corpus.size())], slot);
        writeBytes(folder / slot.relative, input);
        std::snprintf(failureNote, sizeof failureNote,
                      "compiler fuzz: seed %llu, run %ld (%s, %zu bytes); replay: korvane-compiler-fuzz --seed %llu --runs %ld; "
                      "the input is kept in %s\n",
                      static_cast<unsigned long long>(seed), run, slot.relative.c_str(), input.size(),
                      static_cast<unsigned long long>(seed), run, (folder / slot.relative).c_str());

        Diagnostics diag;
        diag.printTo(nullptr);
        AssetChecks checks;
        const std::string changed = fs::path(slot.relative).filename().string();
        checks.render = [&](const std::string& name) { return name == changed && (name != "intro.sid" || renderSid); };
        auto t0 = std::chrono::steady_clock::now();
        alarm(HANG_SECONDS);
        const bool ok = asset ? compileAssets(issue, out.string(), diag, checks) : compileTexts(issue, out.string(), diag);
        alarm(0);
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        sidRenders += renderSid;

        auto failRun = [&](const std::string& why) {
            std::fprintf(stderr, "compiler fuzz: %s\n", why.c_str());
            for (const std::string& m : diag.messages()) std::fprintf(stderr, "  %s\n", m.c_str());
            printFailureNote();
            std::exit(1);
        };
        // The program's run-time reader (--issue DIR) on the same folder: the other half is valid, so
        // it must take or refuse the folder as the build did, with the same errors, in bounded time,
        // and a folder it takes is whole in memory and no larger than its files.
        IssueInMemory inMemory;
        alarm(HANG_SECONDS);
        const IssueReading reading = readIssueFolder(issue.dir, &inMemory, checks.render, nullptr);
        alarm(0);
        std::vector<std::string> buildErrors;
        for (const std::string& m : diag.messages())
            if (m.find(": error: ") != std::string::npos) buildErrors.push_back(m);
        if (reading.ok != ok) failRun(std::string("the run-time reader ") + (reading.ok ? "took" : "refused") +
                                      " a folder the build " + (ok ? "took" : "refused"));
        if (reading.errors != buildErrors) failRun("the run-time reader's errors are not the build's");
        if (reading.ok) {
            size_t held = inMemory.heading.size();
            for (int p = 1; p <= PAGE_COUNT; ++p) {
                if (inMemory.pages[p].empty() || inMemory.pages[p].back() != END_TAG)
                    failRun("the run-time reader took page " + std::to_string(p) + " without its end");
                for (const std::string& line : inMemory.pages[p]) held += line.size();
            }
            for (const std::string& piece : inMemory.tickerPieces) held += piece.size();
            size_t fileBytes = 0, assetBytes = 0;
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file()) (entry.path().parent_path().filename() == "assets" ? assetBytes : fileBytes) += entry.file_size();
            if (held > fileBytes) failRun("the run-time reader holds more text than the files have");
            size_t assetsHeld = 0;
            for (const std::vector<uint8_t>& a : inMemory.assets) assetsHeld += a.size();
            if (assetsHeld != assetBytes) failRun("the run-time reader's assets are not the files' bytes");
        }
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path().filename().string());
        const std::vector<std::string> outputs =
            asset ? std::vector<std::string>{"issue_assets.S", "issue_assets.cpp"}
                  : std::vector<std::string>{"issue_facts.cmake", "issue_texts.cpp"};
        std::sort(written.begin(), written.end());
        if (ok) {
            if (diag.errorCount() != 0) failRun("accepted with errors");
            if (written != outputs) failRun("accepted, but the outputs are not exactly those expected");
            for (const std::string& name : outputs) {
                std::vector<uint8_t> text = readBytes(out / name);
                const std::string tail(text.end() - std::min<size_t>(text.size(), 48), text.end());
                const char* ending = name == "issue_assets.S"      ? "@progbits\n"
                                     : name == "issue_facts.cmake" ? "\")\n"
                                                                   : "};\n\n}  // namespace korvane::content\n";
                if (tail.find(ending) == std::string::npos)
                    failRun(name + " is not written whole");
            }
            ++accepted;
        } else {
            if (diag.errorCount() == 0) failRun("refused without an error");
            if (!written.empty()) failRun("refused, but " + written[0] + " was written");
            bool located = false;
            for (const std::string& m : diag.messages()) located |= m.rfind(issue.dir + "/", 0) == 0;
            if (!located) failRun("no error names a file of the folder");
            ++refused;
            // A fault only a player library saw, without the byte or field at fault, is a rule our
            // checks miss: a failure of the compiler. With KORVANE_FUZZ_KEEP=DIR such inputs are
            // kept there and the run goes on (ending with status 1), to gather them in a long run.
            bool fromLibrary = true;
            for (const std::string& m : diag.messages())
                fromLibrary &= m.find("libxmp cannot") != std::string::npos || m.find("libsidplayfp cannot") != std::string::npos;
            if (fromLibrary) {
                ++libraryOnly;
                const char* keep = std::getenv("KORVANE_FUZZ_KEEP");
                if (!keep) failRun("refused by a player library only: no byte or field named");
                writeBytes(fs::path(keep) / ("library-only-" + std::to_string(run) + "-" + fs::path(slot.relative).filename().string()),
                           input);
            }
        }
        for (const std::string& name : written) fs::remove(out / name);

        // Inputs that give a new kind of result join the corpus.
        const std::string kind = ok ? slot.relative + ": accepted" : slot.relative + kindOf(diag.messages().front());
        if (kinds.insert(kind).second && slot.corpus.size() < MAX_CORPUS_PER_FILE) slot.corpus.push_back(input);
        writeBytes(folder / slot.relative, slot.base);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Memory stays bounded whatever the inputs: the files' own limits (4 MiB a text, 16 MiB an
    // asset) and the reader's, under the sanitizers' overhead.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long peakMiB = usage.ru_maxrss / 1024;
    if (peakMiB > MAX_PEAK_MIB) {
        std::fprintf(stderr, "compiler fuzz: the process grew to %ld MiB, over %ld MiB\n", peakMiB, MAX_PEAK_MIB);
        return 1;
    }
    size_t corpus = 0;
    for (const Slot& s : slots) corpus += s.corpus.size();
    std::printf("compiler fuzz: seed %llu, %ld runs in %.1f s (%ld accepted, %ld refused with a located error, %ld SID "
                "renders), %ld of them only by a player library; slowest run %.2f s, %zu kinds of result, corpus %zu inputs over "
                "%zu files; peak memory %ld MiB\n",
                static_cast<unsigned long long>(seed), runs, seconds, accepted, refused, sidRenders, libraryOnly, slowest,
                kinds.size(), corpus, slots.size(), peakMiB);
    for (const std::string& kind : kinds)
        if (kind.find("libxmp cannot") != std::string::npos || kind.find("libsidplayfp cannot") != std::string::npos)
            std::printf("  only a library: %s\n", kind.c_str());
    fs::remove_all(root);
    return libraryOnly == 0 ? 0 : 1;
}
