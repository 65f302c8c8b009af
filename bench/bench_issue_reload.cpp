// The editor's preview (korvane --issue DIR --watch): reading and checking the issue folder's
// texts again, and a saved text change up to the next composed frame (the whole folder read and
// checked with no tune changed, so no trial render; the switch; one reader frame). The baseline is the
// plain reading of the same files' bytes, measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler.h"
#include "content/content.h"
#include "content/issue_data.h"
#include "content/issue_reading.h"
#include "core/issue_switch.h"
#include "core/spine.h"
#include "platform/fake/fake_platform.h"
#include "reader/reader.h"

using namespace korvane::content;

namespace {

namespace fs = std::filesystem;

const std::string ISSUE = KORVANE_ISSUE_DIR;

std::vector<std::string> textFiles() {
    std::vector<std::string> files = {"issue.txt", "ticker.txt", "intro-normal.txt", "intro-alternative.txt", "tunes.txt"};
    for (int p = 1; p <= PAGE_COUNT; ++p) files.push_back("pages/" + std::string(p < 10 ? "0" : "") + std::to_string(p) + ".txt");
    return files;
}

void BM_ReadIssueTextFilesPlain(benchmark::State& state) {
    const std::vector<std::string> files = textFiles();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& f : files) {
            std::ifstream in(ISSUE + "/" + f, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadIssueTextFilesPlain)->Unit(benchmark::kMillisecond);

// The texts of the folder read and checked: what the preview does for a saved page.
void BM_ReadIssueTexts(benchmark::State& state) {
    const IssueFolder folder{ISSUE};
    for (auto _ : state) {
        IssueInMemory issue;
        Diagnostics diag;
        diag.printTo(nullptr);
        if (!readIssueTexts(folder, diag, &issue)) state.SkipWithError("the issue's texts break a rule");
        benchmark::DoNotOptimize(issue.pages[5].size());
    }
}
BENCHMARK(BM_ReadIssueTexts)->Unit(benchmark::kMillisecond);

// A line of page 5 changed on disk: the folder read and checked (no tune changed: no trial
// render), the reader switched to it at the same line, and the next frame composed.
void BM_TextChangeToNextFrame(benchmark::State& state) {
    static IssueInMemory shown;
    readIssueFolder(ISSUE, &shown, [](const std::string&) { return false; }, nullptr);
    korvane::platform::fakeReset();
    useIssue(&shown);
    korvane::core::startUp();
    korvane::reader::loadPage(5);
    korvane::reader::scrollTo(97, 1);
    for (auto _ : state) {
        auto next = std::make_unique<IssueInMemory>();
        IssueReading reading = readIssueFolder(ISSUE, next.get(), [](const std::string&) { return false; }, nullptr);
        if (!reading.ok) state.SkipWithError("the issue folder breaks a rule");
        next->pages[5][106] = "A LINE CHANGED IN THE FOLDER";
        korvane::core::switchIssue(next.get());
        korvane::reader::composeReaderFrame();
        state.PauseTiming();
        korvane::core::switchIssue(&shown);
        state.ResumeTiming();
    }
    useIssue(nullptr);
}
BENCHMARK(BM_TextChangeToNextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
